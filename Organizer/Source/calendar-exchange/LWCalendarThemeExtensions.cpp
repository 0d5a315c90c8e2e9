// Pushing a calendar theme into the grids.
#include "Organizer/Source/calendar-exchange/LWCalendarThemeExtensions.h"

#include "frameworks/QKAppKit/CalendarGrids/QKMonthView.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMultidayView.h"
#include "platform/graphics/Image.h"

void applySettingsFromTheme(QKMonthView& view, const LWCalendarTheme& theme)
{
    lwApplyMonthViewSettings(view, theme);
}

void applySettingsFromTheme(QKMultidayView& view, const LWCalendarTheme& theme)
{
    lwApplyMultidayViewSettings(view, theme);
}

QColor lwGridColor(const platform::ColorRef& color)
{
    return color ? color->toQColor() : QColor(Qt::transparent);
}

QFont lwGridFont(const std::optional<platform::Font>& font)
{
    return font ? font->qfont() : QFont();
}

QSet<int> lwGridWeekdays(const LWWeekdaySet& days)
{
    return QSet<int>(days.begin(), days.end());
}

QImage lwMonthBackgroundImage(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    // A picture neither Qt nor the PDF reader can read is shown as none.
    const auto image = platform::Image::imageWithContentsOfFile(url.toLocalFile());
    return image ? image->bitmap() : QImage();
}
