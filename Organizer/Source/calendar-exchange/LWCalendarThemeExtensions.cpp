// Pushing a calendar theme into the grids.
#include "Organizer/Source/calendar-exchange/LWCalendarThemeExtensions.h"

#include "frameworks/QKAppKit/CalendarGrids/QKMonthView.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMultidayView.h"
#include "platform/graphics/Image.h"

#include <QDateTime>
#include <QFileInfo>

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
    // Every grid of the calendar tab gets the same picture: the last one read
    // is kept while its file stays as it was.
    struct CachedMonthPicture {
        QString path;
        QDateTime modified;
        qint64 size = -1;
        QImage image;
    };
    static CachedMonthPicture cached;
    const QFileInfo file(url.toLocalFile());
    if (!file.isFile())
        return {};
    if (cached.path == file.absoluteFilePath() && cached.modified == file.lastModified()
        && cached.size == file.size())
        return cached.image;
    // A picture neither Qt nor the PDF reader can read is shown as none.
    const auto image = platform::Image::imageWithContentsOfFile(file.absoluteFilePath());
    cached
        = { file.absoluteFilePath(), file.lastModified(), file.size(), image ? image->bitmap() : QImage() };
    return cached.image;
}
