// The desktop agenda: for each day of a range around today a heading with the
// full date, the day's tasks, then its events, or "None"; the window sizes
// itself to its rows and refreshes at each local midnight, when the clock or
// the time zone changes, and 5 seconds after the last change of calendar records.
//
// The service shell makes it from one of the two interface files, applies the
// settings through the setters below, places the window (windowFrame,
// setWindowFrame, setGrowDirection) and then calls reloadData and showWindow.
#pragma once

#include "Chimewell/Source/ui/LWDAWCTableView.h"
#include "Chimewell/Source/ui/LWDesktopAgenda.h"
#include "frameworks/QKDataModel/QKRecord.h"
#include "platform/foundation/Color.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

#include <QDateTime>
#include <QFont>
#include <QObject>
#include <QRectF>

#include <memory>

namespace platform {
class WallClockTimer;
}

class QLabel;
class QPropertyAnimation;
class LWCustomColorDividerBox;
class LWDesktopActivityWindow;

class LWDesktopActivityWindowController : public QObject,
                                          public LWDAWCTableDataSource,
                                          public LWDesktopAgenda {
public:
    // One of the two interface files above: with a heading or without.
    explicit LWDesktopActivityWindowController(const QString& windowNibName);
    ~LWDesktopActivityWindowController() override;

    // Loaded on first use.
    LWDesktopActivityWindow* window();
    bool isWindowLoaded() const { return _window != nullptr; }
    void showWindow() override;
    // Closes the window (see windowWillClose); the controller stays.
    void close() override;

    bool hasHeader() override;

    platform::ColorRef backgroundColor();
    // Null colours are refused (logged) and change nothing, as are start and end
    // offsets that would put the start after the end.
    void setBackgroundColor(const platform::ColorRef& color) override;
    const platform::ColorRef& foregroundTextColor() const { return _foregroundTextColor; }
    void setForegroundTextColor(const platform::ColorRef& color) override;
    const QFont& foregroundTextFont() const { return _foregroundTextFont; }
    void setForegroundTextFont(const QFont& font) override;
    qint64 startDaysAwayFromTodaysDate() const { return _startDaysAwayFromTodaysDate; }
    bool setStartDaysAwayFromTodaysDate(qint64 startDays) override;
    qint64 endDaysAwayFromTodaysDate() const { return _endDaysAwayFromTodaysDate; }
    bool setEndDaysAwayFromTodaysDate(qint64 endDays) override;
    bool shouldDisplayEvents() const { return _shouldDisplayEvents; }
    void setShouldDisplayEvents(bool display) override { _shouldDisplayEvents = display; }
    bool shouldDisplayTasks() const { return _shouldDisplayTasks; }
    void setShouldDisplayTasks(bool display) override { _shouldDisplayTasks = display; }
    bool showsLocationWithEvents() const { return _showLocationWithEvents; }
    void setShowsLocationWithEvents(bool shows) override { _showLocationWithEvents = shows; }
    bool ignoresIdleDays() const { return _ignoreIdleDays; }
    void setIgnoresIdleDays(bool ignores) override { _ignoreIdleDays = ignores; }
    // 0: the top edge stays when the height changes, 1: the middle, 2: the bottom edge.
    int growDirection() const { return _growDirection; }
    void setGrowDirection(int direction) override { _growDirection = direction; }

    // The window's frame in screen coordinates with y up (platform/appkit/ScreenFrames.h).
    QRectF windowFrame() override;
    // Made integral; the rows and heading are laid out in the new size. A visible
    // window may move there in a short animation.
    void setWindowFrame(const QRectF& frame, bool animate = false) override;

    // Rebuilds the rows and fits the window's height to them.
    void reloadData() override;

    // Table data source.
    int numberOfRowsInTableView(const LWDAWCTableView* tableView) const override;
    QVariant tableViewObjectValue(
        const LWDAWCTableView* tableView, const QString& column, int row) const override;
    bool tableViewIsFullWidthRow(const LWDAWCTableView* tableView, int row) const override;
    double tableViewHeightOfRow(const LWDAWCTableView* tableView, int row) const override;

    // Handlers.
    void libraryDidConnect(const platform::Notification& notification);
    void libraryDidRemove(const platform::Notification& notification);
    void libraryDidChange(const platform::Notification& notification);
    void timerTriggered();
    void timeZoneOrSystemClockChanged();
    void windowWillClose();

    // What the rows are, for the window's parts and for tests: a day heading,
    // the "None" text, a separator, an event or a task.
    enum class RowKind { Day, Text, Separator, Event, Task };
    RowKind rowKind(int row) const { return _tableArray.at(row).kind; }
    QKRecordRef rowRecord(int row) const { return _tableArray.at(row).record; }
    QDateTime rowDay(int row) const { return _tableArray.at(row).day; }
    // The pending refreshes; null when none.
    QDateTime changeRefreshDate() const;
    QDateTime midnightRefreshDate() const;
    LWDAWCTableView* tableView()
    {
        window();
        return _tableView;
    }
    QLabel* theresMoreText()
    {
        window();
        return _theresMoreTxt;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        RowKind kind;
        QDateTime day;
        QString text;
        QKRecordRef record;
    };

    void loadWindow();
    void awakeFromNib();
    void resetMidnightTimer();
    void observeLibrary(const void* library);
    void layoutContent();
    void applyTextColor();
    static double startColumnWidth(const QFont& font);
    QVariant dayValue(const Row& row) const;
    QVariant eventValue(const QString& column, int row) const;
    QVariant taskValue(const QString& column, int row) const;
    QImage calendarSwatch(const QKRecordRef& record) const;

    QString _windowNibName;
    std::unique_ptr<LWDesktopActivityWindow> _window;
    std::unique_ptr<QPropertyAnimation> _frameAnimation;
    QWidget* _headerView = nullptr;
    QLabel* _titleTxt = nullptr;
    QLabel* _descriptionTxt = nullptr;
    LWCustomColorDividerBox* _dividerLine = nullptr;
    LWDAWCTableView* _tableView = nullptr;
    QLabel* _theresMoreTxt = nullptr;

    QList<Row> _tableArray;
    std::unique_ptr<platform::Timer> _didChangeTimer;
    std::unique_ptr<platform::WallClockTimer> _midnightTimer;
    std::unique_ptr<platform::WallClockTimer> _spentMidnightTimer;
    bool _lwLoadingWindow = false;
    qint64 _startDaysAwayFromTodaysDate = 0;
    qint64 _endDaysAwayFromTodaysDate = 6;
    platform::ColorRef _foregroundTextColor;
    QFont _foregroundTextFont;
    bool _shouldDisplayEvents = true;
    bool _shouldDisplayTasks = true;
    bool _showLocationWithEvents = true;
    bool _ignoreIdleDays = false;
    int _growDirection = 0;
};
