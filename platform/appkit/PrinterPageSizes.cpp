// A PPD names each paper in "*PageSize Name/Text: ..." lines and gives its
// size in "*PaperDimension Name/Text: "width height"" lines, in points.
#include "platform/appkit/PrinterPageSizes.h"

#include "platform/appkit/PaperSizes.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <optional>

namespace platform {

namespace {

// The option name of a main-keyword line: "*PageSize A4/A4: ..." gives "A4".
QString optionName(const QByteArray& line, qsizetype keywordLength)
{
    QByteArray rest = line.mid(keywordLength).trimmed();
    const qsizetype end = rest.indexOf(':');
    if (end < 0)
        return {};
    rest.truncate(end);
    const qsizetype slash = rest.indexOf('/');
    if (slash >= 0)
        rest.truncate(slash);
    return QString::fromLatin1(rest.trimmed());
}

std::optional<QSizeF> dimension(const QByteArray& line)
{
    const qsizetype open = line.indexOf('"');
    const qsizetype close = line.indexOf('"', open + 1);
    if (open < 0 || close < 0)
        return std::nullopt;
    const QList<QByteArray> numbers = line.mid(open + 1, close - open - 1).simplified().split(' ');
    if (numbers.size() != 2)
        return std::nullopt;
    bool okWidth = false;
    bool okHeight = false;
    const double width = numbers[0].toDouble(&okWidth);
    const double height = numbers[1].toDouble(&okHeight);
    if (!okWidth || !okHeight || !(width > 0) || !(height > 0) || width > MaximumPaperSide
        || height > MaximumPaperSide)
        return std::nullopt;
    return QSizeF(width, height);
}

} // namespace

QList<PrinterPageSize> pageSizesFromPPD(const QByteArray& ppd)
{
    static const QByteArray pageSize = "*PageSize";
    static const QByteArray paperDimension = "*PaperDimension";
    // The names in order, and a set to find them again: a PPD of very many papers stays linear.
    QStringList names;
    QSet<QString> seen;
    QHash<QString, QSizeF> sizes;
    for (const QByteArray& raw : ppd.split('\n')) {
        const QByteArray line = raw.trimmed();
        // "*PageSize" and not "*PageSizeDefault" and the like.
        if (line.startsWith(pageSize) && line.size() > pageSize.size() && line[pageSize.size()] == ' ') {
            const QString name = optionName(line, pageSize.size());
            if (!name.isEmpty() && !seen.contains(name)) {
                seen.insert(name);
                names.append(name);
            }
        } else if (line.startsWith(paperDimension) && line.size() > paperDimension.size()
            && line[paperDimension.size()] == ' ') {
            const QString name = optionName(line, paperDimension.size());
            if (const auto size = dimension(line); size && !name.isEmpty())
                sizes.insert(name, *size);
        }
    }
    QList<PrinterPageSize> papers;
    for (const QString& name : names) {
        if (sizes.contains(name))
            papers.append({ name, sizes.value(name) });
    }
    return papers;
}

} // namespace platform
