// Path bars: segment widths and shrinking.
#include "vellumark-gui/YTPathControl.h"

#include "platform/text/Font.h"

#include <QFontMetricsF>

#include <numeric>

namespace {

constexpr int smallestWidth = 15;

} // namespace

YTPathControl::YTPathControl(QWidget* parent)
    : platform::SegmentedControl(parent, std::make_unique<YTPathCell>())
{
    cell().setTrackingMode(platform::SegmentedCell::TrackingMode::Momentary);
}

int YTPathControl::widthForLabel(const QString& label)
{
    // Measured in the font that YTPathCell draws with, which is fetched once at the first call. A
    // label 33.7 wide gives 53.
    static const QFontMetricsF metrics(platform::Font::systemFontOfSize(11).qfont());
    return int(20 + metrics.horizontalAdvance(label));
}

// Take widths 40, 60, 60, 50, where the middle can give up 90. For 180 the excess is 30 and both
// middle segments become 45. For 100 the middle drops to 15 each and the first to 20. For 80 the
// first is 15 too and the last becomes 35.
QList<int> YTPathControl::shrunkWidths(QList<int> widths, int available)
{
    const int n = int(widths.size());
    const int sum = std::accumulate(widths.begin(), widths.end(), 0);
    // This also catches the empty list, on which first() and last() below must not be called.
    if (n < 2 || available >= sum)
        return widths;
    const int excess = sum - available;
    const int first = widths.first();
    const int last = widths.last();
    const int middle = sum - first - last;
    const int slack = middle - smallestWidth * (n - 2);
    if (excess <= slack) {
        for (int i = 1; i < n - 1; ++i)
            widths[i] = int(widths[i] * (1.0 - double(excess) / middle));
    } else if (excess <= first + slack - smallestWidth) {
        widths[0] = first - (excess - slack);
        for (int i = 1; i < n - 1; ++i)
            widths[i] = smallestWidth;
    } else if (excess <= first + last + slack - 2 * smallestWidth) {
        for (int i = 0; i < n - 1; ++i)
            widths[i] = smallestWidth;
        widths[n - 1] = last - (excess - slack - (first - smallestWidth));
    } else {
        // Even the smallest widths do not fit here, so the sum may be larger than available.
        widths.fill(smallestWidth);
    }
    return widths;
}

void YTPathControl::setPath(const QStringList& labels, int available)
{
    QList<int> widths;
    for (const QString& label : labels)
        widths.append(widthForLabel(label));
    widths = shrunkWidths(widths, available);
    // The count is set first, because the widths and labels are then stored by segment index.
    setSegmentCount(int(labels.size()));
    for (int i = 0; i < labels.size(); ++i) {
        setWidth(widths.at(i), i);
        setLabel(labels.at(i), i);
    }
    resize(std::accumulate(widths.begin(), widths.end(), 0), height());
    update();
}
