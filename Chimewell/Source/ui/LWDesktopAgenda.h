// What the service shell asks of the desktop agenda's controller; the program
// hands the shell a factory that makes the controller from one of the two
// interface files, LWDesktopActivityWindowNibName or ...NoHeaderNibName.
#pragma once

#include "platform/foundation/Color.h"

#include <QFont>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

extern const QString LWDesktopActivityWindowNibName; // "LWDesktopActivityWindow"
extern const QString LWDesktopActivityWindowNoHeaderNibName; // "LWDesktopActivityWindowNoHeader"

class LWDesktopAgenda {
public:
    virtual ~LWDesktopAgenda() = default;

    virtual bool hasHeader() = 0;
    // In screen coordinates with y up.
    virtual QRectF windowFrame() = 0;
    virtual void setWindowFrame(const QRectF& frame, bool animate) = 0;
    virtual void setBackgroundColor(const platform::ColorRef& color) = 0;
    virtual void setForegroundTextColor(const platform::ColorRef& color) = 0;
    virtual void setForegroundTextFont(const QFont& font) = 0;
    virtual void setShouldDisplayEvents(bool display) = 0;
    virtual void setShouldDisplayTasks(bool display) = 0;
    virtual void setShowsLocationWithEvents(bool shows) = 0;
    virtual void setIgnoresIdleDays(bool ignores) = 0;
    virtual bool setStartDaysAwayFromTodaysDate(qint64 startDays) = 0;
    virtual bool setEndDaysAwayFromTodaysDate(qint64 endDays) = 0;
    virtual void setGrowDirection(int direction) = 0;
    virtual void reloadData() = 0;
    virtual void showWindow() = 0;
    virtual void close() = 0;
};

using LWDesktopAgendaFactory = std::function<std::unique_ptr<LWDesktopAgenda>(const QString& nibName)>;
