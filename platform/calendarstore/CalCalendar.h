// A calendar of the calendar store: one folder of iCalendar files, with the
// title and colour its metadata files ("displayname", "color") give.
#pragma once

#include "platform/foundation/Color.h"

#include <QString>

namespace platform {

class CalCalendar {
public:
    CalCalendar(QString uid, QString folder, QString title, ColorRef color)
        : _uid(std::move(uid))
        , _folder(std::move(folder))
        , _title(std::move(title))
        , _color(std::move(color))
    {
    }

    // The folder's name, unique within the store.
    const QString& uid() const { return _uid; }
    const QString& folder() const { return _folder; }
    const QString& title() const { return _title; }
    // Null when the calendar names no colour.
    const ColorRef& color() const { return _color; }

private:
    QString _uid;
    QString _folder;
    QString _title;
    ColorRef _color;
};

using CalCalendarRef = std::shared_ptr<CalCalendar>;

} // namespace platform
