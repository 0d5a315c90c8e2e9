// The named papers of a printer's PostScript printer description (PPD): its
// "PageSize" names in the order listed, each with the size of its
// "PaperDimension", in points.
#pragma once

#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <QString>

namespace platform {

struct PrinterPageSize {
    QString name;
    QSizeF size;

    bool operator==(const PrinterPageSize&) const = default;
};

// The papers of the description's text; names without a usable dimension
// (missing, not two positive numbers, or above the largest paper) are left out.
QList<PrinterPageSize> pageSizesFromPPD(const QByteArray& ppd);

} // namespace platform
