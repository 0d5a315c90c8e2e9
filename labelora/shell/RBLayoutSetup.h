// Lays a design out on a paper layout: a template loaded into the document
// and adapted to the chosen sheet, or a blank layout with its label type,
// page size, orientation and address boxes. The document window owns one and
// forwards its layout members to it.
#pragma once

#include "platform/appkit/PrintInfo.h"
#include "platform/foundation/Error.h"

#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class RBDocument;
class RBTextArea;

class RBLayoutSetup {
public:
    // What the set-up asks of the document window.
    class Host {
    public:
        virtual ~Host() = default;
        // A new text box of the preformatted address block, at its natural size.
        virtual std::shared_ptr<RBTextArea> textObjForPreformattedFieldStr(const QString& fieldStr) = 0;
        virtual void removeLayoutSheetController() { }
        virtual void setZoomToFitOnModeChange(bool zoom) { }
        virtual void switchToDesignMode() { }
        virtual void selectQUOMContactsGroup(bool toggleTextLock) { }
        // After a template is loaded: the contact scan, columns, preview controls and zoom.
        virtual void templateDidLoad(bool createUntitledFile) { }
        // The paper names and sizes (points, upright) of a printer's PostScript
        // description; the print system's unless replaced.
        virtual QList<std::pair<QString, QSizeF>> ppdPageSizes(const platform::Printer& printer);
    };

    RBLayoutSetup(RBDocument& document, Host& host);

    // Loads the template into the document and, with createUntitledFile, adapts
    // it to the layout; the label type given to the document, 0 without a
    // layout, without createUntitledFile or when the file cannot be read (the
    // document is then left as it was and the error filled).
    qint64 chooseLayout(const QString& path, const std::optional<QVariantMap>& layoutDict,
        bool createUntitledFile, platform::Error* error = nullptr);
    void chooseBlankLayout(const QVariantMap& layout, bool includesLabelType, qint64 projectType,
        bool isVertical, bool isNewDocument);
    // Completes the new dimension info from the chosen record and sets the
    // print info's orientation.
    void setPageSizeAndOrientationForLayout(const QVariantMap& layout, QVariantMap& newDimensionInfo,
        qint64 cardType, bool isEnvelope, bool isLetterhead, bool isDiscLabel, bool swapPageDimensions,
        bool swapVerticalDimensions);
    // The print info's paper size, orientation and printer from the dimension info.
    void initializePageSetup();
    // Label type 5 or 6 of a maker that is no label printer.
    bool isEnvelope() const;

    // Letter size and a beep for a name the paper table lacks ("Primera CD Tray"
    // is Letter size without the beep).
    static QSizeF pixelDimensionsForPaperName(const QString& name);
    static void swapDimensionsInDict(QVariantMap& layout);

private:
    RBDocument& _document;
    Host& _host;
};
