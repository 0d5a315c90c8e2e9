// Page setup of a print job: paper, orientation, margins, scaling, printer,
// pagination and centring, and a dictionary of further settings. The
// application has one shared print info; documents keep copies of it.
#pragma once

#include "platform/appkit/Printer.h"
#include "platform/foundation/Archive.h"
#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <memory>

namespace platform {

enum class PaperOrientation { Portrait = 0, Landscape = 1 };

// How a page that does not fit between the margins is treated along one
// axis: Fit scales it down, Clip and Auto cut it at the margins.
enum class PrintingPaginationMode { Auto = 0, Fit = 1, Clip = 2 };

// Keys of the dictionary that print operations read and the print panel
// writes.
extern const QString PrintCopies; // "NSCopies", integer >= 1
extern const QString PrintAllPages; // "NSAllPages", bool
extern const QString PrintFirstPage; // "NSFirstPage", 1-based
extern const QString PrintLastPage; // "NSLastPage", 1-based

class PrintInfo;
using PrintInfoRef = std::shared_ptr<PrintInfo>;

class PrintInfo {
public:
    // Letter, portrait, margins 72 left and right and 90 top and bottom,
    // scaling 1, the default printer, clipped horizontally, automatic
    // vertically, centred both ways.
    PrintInfo();

    static PrintInfoRef sharedPrintInfo();
    // Null is ignored.
    static void setSharedPrintInfo(PrintInfoRef printInfo);
    PrintInfoRef copy() const { return std::make_shared<PrintInfo>(*this); }

    // The paper's name, empty for a size with no name.
    const QString& paperName() const { return _paperName; }
    // Takes the named paper's size in the current orientation; false,
    // changing nothing, for a name not in paperNames().
    bool setPaperName(const QString& name);
    // In points, already turned for the orientation (wider than high in
    // landscape).
    const QSizeF& paperSize() const { return _paperSize; }
    // Keeps the orientation and names the paper after the size; false,
    // changing nothing, unless both sides are in (0, MaximumPaperSide].
    bool setPaperSize(const QSizeF& size);

    PaperOrientation orientation() const { return _orientation; }
    // A change of orientation turns the paper size.
    void setOrientation(PaperOrientation orientation);

    // Margins in points; setters are false, changing nothing, unless the
    // value is in [0, MaximumPaperSide].
    double leftMargin() const { return _leftMargin; }
    bool setLeftMargin(double margin) { return setMargin(_leftMargin, margin); }
    double rightMargin() const { return _rightMargin; }
    bool setRightMargin(double margin) { return setMargin(_rightMargin, margin); }
    double topMargin() const { return _topMargin; }
    bool setTopMargin(double margin) { return setMargin(_topMargin, margin); }
    double bottomMargin() const { return _bottomMargin; }
    bool setBottomMargin(double margin) { return setMargin(_bottomMargin, margin); }
    // All four margins 0: the page is the whole paper.
    void removeMargins() { _leftMargin = _rightMargin = _topMargin = _bottomMargin = 0; }

    double scalingFactor() const { return _scalingFactor; }
    // False, changing nothing, unless the factor is finite and above 0.
    bool setScalingFactor(double factor);

    // A null printer stands for the system's default.
    const Printer& printer() const { return _printer; }
    void setPrinter(const Printer& printer) { _printer = printer; }

    PrintingPaginationMode horizontalPagination() const { return _horizontalPagination; }
    void setHorizontalPagination(PrintingPaginationMode mode) { _horizontalPagination = mode; }
    PrintingPaginationMode verticalPagination() const { return _verticalPagination; }
    void setVerticalPagination(PrintingPaginationMode mode) { _verticalPagination = mode; }

    bool isHorizontallyCentered() const { return _horizontallyCentered; }
    void setHorizontallyCentered(bool centered) { _horizontallyCentered = centered; }
    bool isVerticallyCentered() const { return _verticallyCentered; }
    void setVerticallyCentered(bool centered) { _verticallyCentered = centered; }

    // Further settings; values must be archivable for the print info to be.
    const QVariantMap& dictionary() const { return _dictionary; }
    QVariantMap& dictionary() { return _dictionary; }

    // The paper and orientation as Qt lays pages out, without margins.
    QPageLayout pageLayout() const;

    // Archives are values of this class (QVariant::fromValue(PrintInfo)),
    // class name "NSPrintInfo". The codec is registered on first use of the
    // two helpers below, or by calling this.
    static void registerArchiveCodec();
    QByteArray archivedData(ArchiveKind kind = ArchiveKind::NonKeyed, Error* error = nullptr) const;
    // Null, with the error, when the data holds no valid print info.
    static PrintInfoRef printInfoWithArchivedData(
        const QByteArray& data, ArchiveKind kind = ArchiveKind::NonKeyed, Error* error = nullptr);

    bool operator==(const PrintInfo& other) const = default;

private:
    static bool setMargin(double& field, double margin);

    QString _paperName;
    QSizeF _paperSize;
    PaperOrientation _orientation = PaperOrientation::Portrait;
    double _leftMargin = 72;
    double _rightMargin = 72;
    double _topMargin = 90;
    double _bottomMargin = 90;
    double _scalingFactor = 1;
    Printer _printer;
    PrintingPaginationMode _horizontalPagination = PrintingPaginationMode::Clip;
    PrintingPaginationMode _verticalPagination = PrintingPaginationMode::Auto;
    bool _horizontallyCentered = true;
    bool _verticallyCentered = true;
    QVariantMap _dictionary;
};

} // namespace platform
