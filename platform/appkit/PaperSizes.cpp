// The paper table and its Qt page sizes.
#include "platform/appkit/PaperSizes.h"

#include <QList>

#include <cmath>

namespace platform {

namespace {

constexpr double inches(double value)
{
    return value * 72.0;
}

// Through inches, at 25.4 mm each: 210 mm becomes about 595.28 points.
constexpr double millimetres(double value)
{
    return value * 72.0 / 25.4;
}

// Sizes are the papers' nominal ones; Qt's own are rounded in places.
struct Paper {
    QString name;
    QPageSize::PageSizeId id;
    // Portrait in each entry, width first; paperNameForSize relies on this when it tries the
    // transposed size.
    QSizeF points;
};

// Built on the first call and shared afterwards. The order is the one paperNames returns, and the
// lookups take the first match.
const QList<Paper>& papers()
{
    static const QList<Paper> table {
        { QStringLiteral("Letter"), QPageSize::Letter, { inches(8.5), inches(11) } },
        { QStringLiteral("Legal"), QPageSize::Legal, { inches(8.5), inches(14) } },
        { QStringLiteral("Tabloid"), QPageSize::Tabloid, { inches(11), inches(17) } },
        { QStringLiteral("Executive"), QPageSize::ExecutiveStandard, { inches(7.25), inches(10.5) } },
        { QStringLiteral("A3"), QPageSize::A3, { millimetres(297), millimetres(420) } },
        { QStringLiteral("A4"), QPageSize::A4, { millimetres(210), millimetres(297) } },
        { QStringLiteral("A5"), QPageSize::A5, { millimetres(148), millimetres(210) } },
        { QStringLiteral("A6"), QPageSize::A6, { millimetres(105), millimetres(148) } },
        { QStringLiteral("B4"), QPageSize::B4, { millimetres(250), millimetres(353) } },
        { QStringLiteral("B5"), QPageSize::B5, { millimetres(176), millimetres(250) } },
        { QStringLiteral("Envelope10"), QPageSize::Envelope10, { inches(4.125), inches(9.5) } },
        { QStringLiteral("EnvelopeDL"), QPageSize::EnvelopeDL, { millimetres(110), millimetres(220) } },
        { QStringLiteral("EnvelopeC5"), QPageSize::EnvelopeC5, { millimetres(162), millimetres(229) } },
        { QStringLiteral("EnvelopeMonarch"), QPageSize::EnvelopeMonarch, { inches(3.875), inches(7.5) } },
    };
    return table;
}

// Lets sizes rounded to whole points match: 595 by 842 is found as A4, whose exact size is about
// 595.28 by 841.89. A difference of exactly half a point is already too much.
bool sameSize(const QSizeF& a, const QSizeF& b)
{
    return std::abs(a.width() - b.width()) < 0.5 && std::abs(a.height() - b.height()) < 0.5;
}

} // namespace

QStringList paperNames()
{
    QStringList names;
    for (const Paper& paper : papers())
        names.append(paper.name);
    return names;
}

// The name must match exactly, including case.
std::optional<QSizeF> paperSizeForName(const QString& name)
{
    for (const Paper& paper : papers()) {
        if (paper.name == name)
            return paper.points;
    }
    return std::nullopt;
}

QString paperNameForSize(const QSizeF& size)
{
    for (const Paper& paper : papers()) {
        // The second test finds landscape sizes, so 842 by 595 is A4 as well; the caller cannot
        // tell from the name which way round the size was.
        if (sameSize(paper.points, size) || sameSize(paper.points.transposed(), size))
            return paper.name;
    }
    return {};
}

// For a name in the table the given size is ignored, even when it differs from the paper's.
QPageSize pageSizeForPaper(const QString& name, const QSizeF& portraitSize)
{
    for (const Paper& paper : papers()) {
        if (paper.name == name)
            return QPageSize(paper.id);
    }
    // An exact match keeps Qt from replacing the custom size with a standard one that is merely
    // close.
    return QPageSize(portraitSize, QPageSize::Point, QString(), QPageSize::ExactMatch);
}

// Goes by Qt's identifier, not by dimensions, so a page size with a custom identifier gives an
// empty name even when it measures the same as a listed paper. paperNameForSize covers that case.
QString paperNameForPageSize(const QPageSize& pageSize)
{
    for (const Paper& paper : papers()) {
        if (paper.id == pageSize.id())
            return paper.name;
    }
    return {};
}

} // namespace platform
