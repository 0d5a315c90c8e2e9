// The desktop agenda's rows, texts, size and refreshes.
#include "Chimewell/Source/ui/LWDesktopActivityWindowController.h"

#include "Chimewell/Source/ui/LWCustomColorDividerBox.h"
#include "Chimewell/Source/ui/LWDesktopActivityContentView.h"
#include "Chimewell/Source/ui/LWDesktopActivitySorting.h"
#include "Chimewell/Source/ui/LWDesktopActivityWindow.h"
#include "Chimewell/Source/ui/LWStyledText.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKNotifications.h"
#include "frameworks/QKDataModel/QKOccurrenceQueries.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/RUDazizodazi/ColorExtensions.h"
#include "frameworks/RUDazizodazi/DateFormatter.h"
#include "frameworks/RUDazizodazi/ImageExtensions.h"
#include "frameworks/RUDazizodazi/StringDrawing.h"
#include "platform/appkit/ScreenFrames.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/SystemClockNotices.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WallClockTimer.h"
#include "platform/graphics/ImageResources.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScreen>

#include <unicode/timezone.h>

#include <algorithm>
#include <cmath>

// Builds the agenda window, fills it with a block of rows per day and keeps it current. reloadData
// is the centre: it queries the connected libraries, rebuilds _tableArray and fits the window to
// it, and the table view then reads the rows back through the data source methods. Changed records
// lead to a delayed, merged reload, while midnight, a clock or time zone change and a library that
// comes or goes reload at once. The window is made on first need by window(), and text colour and
// font may be set before that, as loading applies the stored values.
const QString LWDesktopActivityWindowNibName = QStringLiteral("LWDesktopActivityWindow");
const QString LWDesktopActivityWindowNoHeaderNibName = QStringLiteral("LWDesktopActivityWindowNoHeader");

namespace {

const QString IgnoreCompletedTasksKey = QStringLiteral("DesktopWindowIgnoreCompletedTasks");
const QString CalendarColumn = QStringLiteral("calendar");
const QString StartDateColumn = QStringLiteral("startDate");
const QString SummaryColumn = QStringLiteral("summary");

// The content's inset from the window's edges, and the heading's height.
constexpr double ContentInset = 8;
constexpr double HeaderHeight = 42;
// Nothing is drawn in a separator row. With the spacing of 2 on either side it sets two days 8
// points apart.
constexpr double SeparatorHeight = 4;

QString agendaString(const QString& key)
{
    return platform::localizedString(key, {});
}

// The strings mark their gap with %@, which QString::arg would not fill.
QString filled(const QString& format, const QString& value)
{
    QString result = format;
    return result.replace(QLatin1String("%@"), value);
}

QDateTime localNow()
{
    return platform::Clock::now().toLocalTime();
}

QFont boldened(QFont font)
{
    font.setBold(true);
    return font;
}

void refuse(const char* condition)
{
    platform::logError(QStringLiteral("Invalid parameter not satisfying: %1").arg(QLatin1String(condition)));
}

QString formatted(const QDateTime& date, int dateStyle, int timeStyle)
{
    return dateFormatterWithCalendar(nullptr, dateStyle, timeStyle).stringFromDate(date);
}

// The day's events or tasks of every calendar of the connected libraries of calendars, as occurrences.
QKRecordList activitiesDuring(const QDate& day, bool tasks)
{
    QKRecordList result;
    for (QKLibrary* library :
        QKLibraryManager::sharedManager().librariesSupportingModelMask(QKCalendarsModelMask)) {
        // A library that is not connected adds no rows; libraryDidConnect reloads once it is.
        if (!library->isConnected())
            continue;
        for (const QKRecordRef& record : library->calendars()) {
            // The cast gives null for a record that is not a calendar, and such a record is passed
            // over.
            const auto calendar = qkRecordCast<QKDMCalendar>(record);
            if (calendar)
                result += tasks ? tasksOccurringDuringDay(*calendar, day.startOfDay())
                                : eventsOccurringDuringDay(*calendar, day.startOfDay());
        }
    }
    return result;
}

// The sort is stable, so records that compare as equal keep the order of the query. Both casts are
// used unchecked, so the list may hold calendar activities only.
void sortActivities(QKRecordList& records,
    platform::ComparisonResult (*compare)(const QKCalendarActivity&, const QKCalendarActivity&))
{
    std::stable_sort(records.begin(), records.end(), [compare](const QKRecordRef& a, const QKRecordRef& b) {
        return compare(*qkRecordCast<QKCalendarActivity>(a), *qkRecordCast<QKCalendarActivity>(b))
            == platform::ComparisonResult::Ascending;
    });
}

} // namespace

// Starts observing before any window exists. A notice that ends in reloadData therefore creates
// the window if nobody has asked for it yet.
LWDesktopActivityWindowController::LWDesktopActivityWindowController(const QString& windowNibName)
    : _windowNibName(windowNibName)
    , _foregroundTextColor(platform::Color::colorWithDeviceWhite(1.0, 0.6))
    , _foregroundTextFont(QStringLiteral("LucidaGrande"))
{
    _foregroundTextFont.setPointSizeF(13);
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, QKLibraryDidConnectNotification, nullptr,
        [this](const platform::Notification& n) { libraryDidConnect(n); });
    center.addObserver(this, QKLibraryManagerDidRemoveLibraryNotification, nullptr,
        [this](const platform::Notification& n) { libraryDidRemove(n); });
    // Libraries that connected earlier send no new notice for it, so they are observed here.
    for (QKLibrary* library : QKLibraryManager::sharedManager().libraries())
        observeLibrary(library);
    for (const QString& name :
        { platform::SystemClockDidChangeNotification, platform::SystemTimeZoneDidChangeNotification })
        center.addObserver(
            this, name, nullptr, [this](const platform::Notification&) { timeZoneOrSystemClockChanged(); });
    platform::startSystemClockNotices();
}

LWDesktopActivityWindowController::~LWDesktopActivityWindowController()
{
    // The observers' callbacks hold this object's address and must not outlive it.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

// The library's address serves only to pick out its notices and is never followed here.
void LWDesktopActivityWindowController::observeLibrary(const void* library)
{
    auto& center = platform::NotificationCenter::defaultCenter();
    // Once per library, also when it connects again.
    for (const QString& name :
        { QKLibraryRecordsDidChangeNotification, QKLibraryRecordsDidChangeExternallyNotification }) {
        center.removeObserver(this, name, library);
        center.addObserver(
            this, name, library, [this](const platform::Notification& n) { libraryDidChange(n); });
    }
}

// Returns null while loadWindow has not yet stored the window, instead of starting a second load.
LWDesktopActivityWindow* LWDesktopActivityWindowController::window()
{
    if (!_window && !_lwLoadingWindow)
        loadWindow();
    return _window.get();
}

void LWDesktopActivityWindowController::loadWindow()
{
    _lwLoadingWindow = true;
    auto window = std::make_unique<LWDesktopActivityWindow>();
    QWidget* content = window->contentView();
    // Without a heading these pointers stay unset, and the null tests in the other methods rely on
    // that.
    if (_windowNibName != LWDesktopActivityWindowNoHeaderNibName) {
        _headerView = new QWidget(content);
        _titleTxt = new QLabel(agendaString(QStringLiteral("Activities")), _headerView);
        _descriptionTxt = new QLabel(_headerView);
        _dividerLine = new LWCustomColorDividerBox(_headerView);
    }
    _tableView = new LWDAWCTableView(content);
    _tableView->setDataSource(this);
    // The 72 is provisional, as setForegroundTextFont measures the column anew; the summary's 0
    // stands for the rest of the width.
    _tableView->setColumns({ { CalendarColumn, 28 }, { StartDateColumn, 72 }, { SummaryColumn, 0 } });
    _theresMoreTxt = new QLabel(agendaString(QStringLiteral("More activities follow\u2026")), content);
    _theresMoreTxt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _theresMoreTxt->hide();
    // Stored before awakeFromNib runs, because the font and colour methods return early while
    // there is no window.
    _window = std::move(window);
    _window->installEventFilter(this);
    _window->resize(480, 200);
    awakeFromNib();
    _lwLoadingWindow = false;
}

// The font comes before the layout, which reads the row height that the font sets. The layout is
// called directly because Qt holds back the resize event of a window not yet shown.
void LWDesktopActivityWindowController::awakeFromNib()
{
    setForegroundTextFont(_foregroundTextFont);
    applyTextColor();
    layoutContent();
    resetMidnightTimer();
}

void LWDesktopActivityWindowController::showWindow()
{
    window()->show();
    // Shown again after a close: the day still has to turn.
    if (!_midnightTimer)
        resetMidnightTimer();
}

void LWDesktopActivityWindowController::close()
{
    // A window that was never loaded is not created just to be closed.
    if (_window)
        _window->close();
}

bool LWDesktopActivityWindowController::hasHeader()
{
    // The label exists only after loading, so the window has to be loaded before the test.
    window();
    return _titleTxt != nullptr;
}

platform::ColorRef LWDesktopActivityWindowController::backgroundColor()
{
    return window()->contentView()->backgroundColor();
}

void LWDesktopActivityWindowController::setBackgroundColor(const platform::ColorRef& color)
{
    window()->contentView()->setBackgroundColor(color);
}

void LWDesktopActivityWindowController::setForegroundTextColor(const platform::ColorRef& color)
{
    if (!color) {
        refuse("color");
        return;
    }
    if (platform::Color::isEqual(color, _foregroundTextColor))
        return;
    _foregroundTextColor = color;
    applyTextColor();
}

// A colour changes no measurements, so repainting is enough and the rows are not rebuilt.
void LWDesktopActivityWindowController::applyTextColor()
{
    if (!_window)
        return;
    const QColor color = _foregroundTextColor->toQColor();
    _tableView->setCellTextColor(color);
    QPalette palette;
    palette.setColor(QPalette::WindowText, color);
    for (QLabel* label : { _titleTxt, _descriptionTxt, _theresMoreTxt }) {
        if (label)
            label->setPalette(palette);
    }
    if (_dividerLine)
        _dividerLine->setBorderColor(color);
    _tableView->reloadData();
    _window->contentView()->update();
}

// Keeps the font even without a window, for loadWindow to apply later. Column width and row height
// follow at once, but the window's own height is fitted only by the next reloadData.
void LWDesktopActivityWindowController::setForegroundTextFont(const QFont& font)
{
    _foregroundTextFont = font;
    if (!_window)
        return;
    _tableView->setCellFont(font);
    QList<LWDAWCTableView::Column> columns = _tableView->columns();
    for (LWDAWCTableView::Column& column : columns) {
        if (column.identifier == StartDateColumn)
            column.width = startColumnWidth(font);
    }
    _tableView->setColumns(columns);
    // The sample has both tall letters and descenders, and the huge width keeps it on one line, so
    // the result is the height of a full text line.
    _tableView->setRowHeight(heightForStringDrawingWithWidth(
        QStringLiteral("How razorback - jumping frogs can level six piqued gymnasts!"), font, 1e9));
    if (_titleTxt)
        _titleTxt->setFont(boldened(font));
    if (_descriptionTxt)
        _descriptionTxt->setFont(font);
    _theresMoreTxt->setFont(font);
}

// Wide enough for every text the column shows in the font: the longest
// times of the locale's short format, "All Day" and "Cont'd".
double LWDesktopActivityWindowController::startColumnWidth(const QFont& font)
{
    const QFontMetricsF metrics(font);
    QStringList texts { agendaString(QStringLiteral("All Day")), agendaString(QStringLiteral("Cont'd")) };
    // These hours give two-digit times on both kinds of clock: 22:58 may show as 10:58 PM or as
    // 22:58.
    for (const int hour : { 0, 10, 12, 22, 23 })
        texts.append(formatted(
            QDateTime(QDate(2001, 1, 1), QTime(hour, 58)), DateFormatterNoStyle, DateFormatterShortStyle));
    // Only texts wider than 66 widen the column: 80.3 is rounded up to 81 and gives 87, while 60
    // stays at 72.
    double widest = 0;
    for (const QString& text : std::as_const(texts))
        widest = std::max(widest, metrics.horizontalAdvance(text));
    // The cell's text is inset by 2 on each side.
    return std::max(72.0, std::ceil(widest) + 6);
}

// Refuses a start after the current end and keeps the old value. To move a range forward, from 0
// to 2 to 5 to 7, set the end first. The rows change only with the next reloadData.
bool LWDesktopActivityWindowController::setStartDaysAwayFromTodaysDate(qint64 startDays)
{
    if (startDays > _endDaysAwayFromTodaysDate) {
        refuse("startDays <= _endDaysAwayFromTodaysDate");
        return false;
    }
    _startDaysAwayFromTodaysDate = startDays;
    return true;
}

// The mirror of the start's check: to move a range back, from 5 to 7 to 0 to 2, set the start
// first.
bool LWDesktopActivityWindowController::setEndDaysAwayFromTodaysDate(qint64 endDays)
{
    if (endDays < _startDaysAwayFromTodaysDate) {
        refuse("endDays >= _startDaysAwayFromTodaysDate");
        return false;
    }
    _endDaysAwayFromTodaysDate = endDays;
    return true;
}

// A reload during a move must start from the final frame, or the window would settle at some
// halfway size or place. The result is in the platform's screen frame coordinates, not Qt's global
// ones.
QRectF LWDesktopActivityWindowController::windowFrame()
{
    // Where a moving window is going.
    const bool moving = _frameAnimation && _frameAnimation->state() == QAbstractAnimation::Running;
    const QRect frame = moving ? _frameAnimation->endValue().toRect() : window()->geometry();
    return platform::screenFrameFromGlobal(QRectF(frame));
}

void LWDesktopActivityWindowController::setWindowFrame(const QRectF& frame, bool animate)
{
    const QRectF global = platform::globalRectFromScreenFrame(frame);
    const QRect target(
        qRound(global.x()), qRound(global.y()), qRound(global.width()), std::max(1, qRound(global.height())));
    window();
    // A running animation would go on overwriting the geometry set below, so it is dropped first.
    _frameAnimation.reset();
    // A hidden window jumps to its place, and one already there needs no animation.
    if (!animate || !_window->isVisible() || _window->geometry() == target) {
        _window->setGeometry(target);
        return;
    }
    _frameAnimation = std::make_unique<QPropertyAnimation>(_window.get(), "geometry");
    _frameAnimation->setDuration(200);
    // No start value is set, so Qt begins at the window's current geometry.
    _frameAnimation->setEndValue(target);
    _frameAnimation->start();
}

// Only watches: the event goes on to the window in either case.
bool LWDesktopActivityWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _window.get()) {
        if (event->type() == QEvent::Resize)
            layoutContent();
        else if (event->type() == QEvent::Close)
            windowWillClose();
    }
    return QObject::eventFilter(watched, event);
}

void LWDesktopActivityWindowController::layoutContent()
{
    const double width = _window->width();
    double top = ContentInset;
    if (_headerView) {
        _headerView->setGeometry(QRectF(ContentInset, top, width - 2 * ContentInset, HeaderHeight).toRect());
        const int w = _headerView->width();
        // Within the heading's 42 points the title takes 2 to 22, the description 22 to 38 and the
        // divider 40 to 42.
        _titleTxt->setGeometry(0, 2, w, 20);
        _descriptionTxt->setGeometry(0, 22, w, 16);
        _dividerLine->setGeometry(0, int(HeaderHeight) - 2, w, 2);
        top += HeaderHeight;
    }
    // A window 200 high with a heading leaves 200 - 50 - 8 = 142 for the table; a very low one
    // leaves 0, not a negative height.
    const double tableHeight = std::max(0.0, _window->height() - top - ContentInset);
    _tableView->setGeometry(QRectF(ContentInset, top, width - 2 * ContentInset, tableHeight).toRect());
    const int noteHeight = int(std::ceil(_tableView->rowHeight()));
    // The note lies over the lowest strip of the table's area, so showing it moves nothing else.
    _theresMoreTxt->setGeometry(int(ContentInset), int(_window->height() - ContentInset - noteHeight),
        int(width - 2 * ContentInset), noteHeight);
}

// Rebuilds the rows from nothing on each call, then derives the window's height from them. Changes
// to the day range, the displayed kinds or the direction of growth show only after this has run.
void LWDesktopActivityWindowController::reloadData()
{
    // While the window loads, its parts may not exist yet, so a reload in that time is dropped.
    if (_lwLoadingWindow)
        return;
    window();
    // 1. Today and the frame before.
    const QDateTime today = localNow();
    const QRectF oldFrame = windowFrame();
    // 2.
    _tableArray.clear();
    const bool ignoreCompleted
        = platform::UserDefaults::standardUserDefaults().boolForKey(IgnoreCompletedTasksKey);
    // 3. One block per day.
    for (qint64 i = _startDaysAwayFromTodaysDate; i <= _endDaysAwayFromTodaysDate; ++i) {
        const QDate day = today.date().addDays(i);
        // Where the day's heading goes. The entries are appended first and the heading is put in
        // front of them, because only then is it known whether the day is shown at all. With five
        // rows so far, two tasks land at 5 and 6 and move to 6 and 7.
        const qsizetype index = _tableArray.size();
        QKRecordList events = _shouldDisplayEvents ? activitiesDuring(day, false) : QKRecordList();
        QKRecordList tasks = _shouldDisplayTasks ? activitiesDuring(day, true) : QKRecordList();
        if (ignoreCompleted) {
            tasks.removeIf([](const QKRecordRef& record) {
                // These are the two statuses that taskValue draws with the TaskCompleted16 and
                // TaskCancelled16 images.
                const int status = qkRecordCast<QKCalendarActivity>(record)->status();
                return status == 3 || status == 4;
            });
        }
        // Tasks are sorted and added before events, so they stand first under each heading.
        sortActivities(tasks, compareTasksForAgenda);
        for (const QKRecordRef& task : tasks)
            _tableArray.append({ RowKind::Task, {}, {}, task });
        sortActivities(events, compareEventsForAgenda);
        for (const QKRecordRef& event : events)
            _tableArray.append({ RowKind::Event, {}, {}, event });
        if (tasks.isEmpty() && events.isEmpty()) {
            // Leaves out the heading and the separator along with the day.
            if (_ignoreIdleDays)
                continue;
            _tableArray.insert(index, { RowKind::Day, day.startOfDay(), {}, {} });
            _tableArray.append({ RowKind::Text, {}, agendaString(QStringLiteral("None")), {} });
        } else {
            _tableArray.insert(index, { RowKind::Day, day.startOfDay(), {}, {} });
        }
        if (i != _endDaysAwayFromTodaysDate)
            _tableArray.append({ RowKind::Separator, {}, {}, {} });
    }
    // 4. The rows' height.
    _tableView->reloadData();
    // Each row counts with its spacing, as in rectOfRow. One idle day at row height 17 has two
    // rows and needs 38; with the insets of 16 and a heading of 42 the window becomes 96 high.
    double rowsHeight = 0;
    for (int row = 0; row < _tableArray.size(); ++row)
        rowsHeight += tableViewHeightOfRow(_tableView, row) + _tableView->verticalIntercellSpacing();
    // 5. The content's height.
    double height = 2 * ContentInset + rowsHeight + (_headerView ? HeaderHeight : 0);
    // 6. No taller than the screen allows.
    const double limit = platform::visibleScreenFrame(_window->screen()).height() - 20;
    // Rows beyond the limit stay in _tableArray; the table cuts them and the note says that more
    // follow.
    const bool overflows = height > limit;
    if (overflows)
        height = limit;
    _theresMoreTxt->setVisible(overflows);
    if (_descriptionTxt && !_tableArray.isEmpty())
        _descriptionTxt->setText(formatted(today, DateFormatterLongStyle, DateFormatterNoStyle));
    // 7. The edge that stays.
    double y = oldFrame.y();
    // Say y is 500 and the height goes from 200 to 300. Direction 0 gives y = 400, so that y plus
    // height stays 700; direction 1 gives 450, which keeps the middle at 600; with other values y
    // stays 500.
    if (_growDirection == 0)
        y = oldFrame.y() + oldFrame.height() - height;
    else if (_growDirection == 1)
        y = oldFrame.y() + (oldFrame.height() - height) / 2;
    // 8.
    setWindowFrame(QRectF(oldFrame.x(), std::round(y), oldFrame.width(), std::round(height)), true);
    _window->contentView()->update();
}

int LWDesktopActivityWindowController::numberOfRowsInTableView(const LWDAWCTableView*) const
{
    return int(_tableArray.size());
}

// These kinds are asked for once with an empty column; events and tasks are asked for column by
// column.
bool LWDesktopActivityWindowController::tableViewIsFullWidthRow(const LWDAWCTableView*, int row) const
{
    const RowKind kind = _tableArray.at(row).kind;
    return kind == RowKind::Day || kind == RowKind::Text || kind == RowKind::Separator;
}

double LWDesktopActivityWindowController::tableViewHeightOfRow(
    const LWDAWCTableView* tableView, int row) const
{
    return _tableArray.at(row).kind == RowKind::Separator ? SeparatorHeight : tableView->rowHeight();
}

QVariant LWDesktopActivityWindowController::tableViewObjectValue(
    const LWDAWCTableView*, const QString& column, int row) const
{
    if (row < 0 || row >= _tableArray.size())
        return {};
    const Row& entry = _tableArray.at(row);
    const QColor color = _foregroundTextColor->toQColor();
    // The full-width kinds answer only to the empty column, in step with tableViewIsFullWidthRow.
    switch (entry.kind) {
    case RowKind::Day:
        return column.isEmpty() ? dayValue(entry) : QVariant();
    case RowKind::Text: {
        if (!column.isEmpty())
            return {};
        // The placeholder text has its own typeface but follows the size of the chosen font.
        QFont oblique(QStringLiteral("Helvetica"));
        oblique.setPointSizeF(_foregroundTextFont.pointSizeF());
        oblique.setItalic(true);
        LWStyledText text;
        text.append(entry.text, oblique, color);
        return QVariant::fromValue(text);
    }
    case RowKind::Separator:
        return column.isEmpty() ? QVariant::fromValue(LWStyledText()) : QVariant();
    case RowKind::Event:
        return eventValue(column, row);
    case RowKind::Task:
        return taskValue(column, row);
    }
    return {};
}

QVariant LWDesktopActivityWindowController::dayValue(const Row& row) const
{
    QString text = formatted(row.day, DateFormatterFullStyle, DateFormatterNoStyle);
    // Compared with the clock each time the value is asked for, not when the row was built.
    if (row.day.date() == localNow().date())
        text = filled(agendaString(QStringLiteral("%@ (Today)")), text);
    LWStyledText styled;
    styled.append(text, boldened(_foregroundTextFont), _foregroundTextColor->toQColor());
    return QVariant::fromValue(styled);
}

// The swatch takes the opacity of the text colour, 0.6 by default, so that it looks as faint as
// the text beside it. An activity without a calendar has a null colour.
QImage LWDesktopActivityWindowController::calendarSwatch(const QKRecordRef& record) const
{
    const auto calendar = qkRecordCast<QKCalendarActivity>(record)->calendar();
    const platform::ColorRef color
        = calendar ? colorWithVarimelStringRepresentation(calendar->color()) : nullptr;
    return imageWithAlpha(menuImage(color), _foregroundTextColor->alphaComponent());
}

QVariant LWDesktopActivityWindowController::eventValue(const QString& column, int row) const
{
    const auto event = qkRecordCast<QKCalendarActivity>(_tableArray.at(row).record);
    if (column == CalendarColumn)
        return calendarSwatch(event);
    if (column == StartDateColumn) {
        if (event->isAllDay())
            return agendaString(QStringLiteral("All Day"));
        QDate heading;
        // An event's row does not store its day, so the nearest heading above supplies it;
        // reloadData puts one before each day's entries.
        for (int above = row - 1; above >= 0 && !heading.isValid(); --above) {
            if (_tableArray.at(above).kind == RowKind::Day)
                heading = _tableArray.at(above).day.date();
        }
        // Converted to local time before the comparison, as the heading is a local date. An event
        // from Monday 22:00 to Tuesday 02:00 shows its time under Monday and "Cont'd" under
        // Tuesday.
        const QDateTime start = event->startDate().toLocalTime();
        if (start.date() == heading)
            return formatted(start, DateFormatterNoStyle, DateFormatterShortStyle);
        return agendaString(QStringLiteral("Cont'd"));
    }
    if (column == SummaryColumn) {
        const QString location = event->valueForProperty(QKCalendarLocationProperty).toString();
        // Both texts go in with a single arg call, so a %2 inside the summary is not taken for a
        // gap to fill.
        if (_showLocationWithEvents && !location.isEmpty())
            return QStringLiteral("%1 @ %2").arg(event->summary(), location);
        return event->summary();
    }
    return {};
}

QVariant LWDesktopActivityWindowController::taskValue(const QString& column, int row) const
{
    const auto task = qkRecordCast<QKDMCalendarTask>(_tableArray.at(row).record);
    const QColor color = _foregroundTextColor->toQColor();
    if (column == CalendarColumn)
        return calendarSwatch(task);
    // For a task the start column shows an image of its status instead of a time.
    if (column == StartDateColumn) {
        // The status is the index into this list, so the order of the names must follow the status
        // numbers 0 to 4.
        static const QStringList images = { QStringLiteral("TaskNotCompleted16"),
            QStringLiteral("TaskNeedsAction16"), QStringLiteral("TaskInProcess16"),
            QStringLiteral("TaskCompleted16"), QStringLiteral("TaskCancelled16") };
        const int status = task->status();
        // A status outside the list gives an empty value, for which the table draws nothing.
        if (status < 0 || status >= images.size())
            return {};
        return tintedImageWithColor(platform::imageNamed(images.at(status)), color);
    }
    if (column == SummaryColumn) {
        const QDateTime due = task->dueDate();
        // A plain string is enough here; the table draws it in the cell font, which is the same
        // font as the styled text below.
        if (!due.isValid())
            return task->summary();
        // A due date without a time of day is shown as a date alone, since a time would be
        // meaningless.
        const bool dateOnly = task->dueDateIsDateOnly();
        const QString dueText = formatted(due.toLocalTime(), DateFormatterShortStyle,
            dateOnly ? DateFormatterNoStyle : DateFormatterShortStyle);
        LWStyledText text;
        text.append(task->summary(), _foregroundTextFont, color);
        text.append(
            filled(agendaString(QStringLiteral(" (Due %@)")), dueText), boldened(_foregroundTextFont), color);
        return QVariant::fromValue(text);
    }
    return {};
}

// Observes the library before reloading, so changes made from now on are noticed. This reload does
// not wait for the change timer.
void LWDesktopActivityWindowController::libraryDidConnect(const platform::Notification& notification)
{
    observeLibrary(notification.object);
    reloadData();
}

void LWDesktopActivityWindowController::libraryDidRemove(const platform::Notification& notification)
{
    auto& center = platform::NotificationCenter::defaultCenter();
    center.removeObserver(this, QKLibraryRecordsDidChangeNotification, notification.object);
    center.removeObserver(this, QKLibraryRecordsDidChangeExternallyNotification, notification.object);
    reloadData();
}

void LWDesktopActivityWindowController::libraryDidChange(const platform::Notification& notification)
{
    bool matters = false;
    for (const QString& key :
        { QKLibraryAddedRecordsKey, QKLibraryModifiedRecordsKey, QKLibraryDeletedRecordsKey }) {
        // One calendar, event or task among the added, modified or deleted records is enough;
        // changes to other kinds of records do not refresh the agenda.
        for (const QKRecordRef& record : notification.userInfo.value(key).value<QKRecordList>())
            matters
                = matters || qkRecordCast<QKDMCalendar>(record) || qkRecordCast<QKCalendarActivity>(record);
    }
    if (!matters)
        return;
    // Replacing the timer starts the five seconds again, so a burst ends in one reload: changes at
    // 0, 3 and 6 seconds reload at 11.
    _didChangeTimer = std::make_unique<platform::Timer>(5.0, false, [this] { timerTriggered(); });
}

// Also run at midnight. The reload has just read everything, so a refresh still pending for
// earlier changes is no longer needed.
void LWDesktopActivityWindowController::timerTriggered()
{
    reloadData();
    _didChangeTimer.reset();
}

void LWDesktopActivityWindowController::timeZoneOrSystemClockChanged()
{
    // The formatters show dates in ICU's default zone, which ICU reads only once.
    icu::TimeZone::adoptDefault(icu::TimeZone::detectHostTimeZone());
    // Cached answers may rest on the old zone's day borders, so they have to go before reloadData
    // asks again.
    for (QKLibrary* library :
        QKLibraryManager::sharedManager().librariesSupportingModelMask(QKCalendarsModelMask))
        library->forgetCachedQueries();
    reloadData();
    // The next local midnight is at another moment now, so the old timer no longer fits.
    resetMidnightTimer();
}

// A closed agenda gets no midnight refresh; showWindow sets the timer again when it finds none.
void LWDesktopActivityWindowController::windowWillClose()
{
    _midnightTimer.reset();
    _spentMidnightTimer.reset();
}

void LWDesktopActivityWindowController::resetMidnightTimer()
{
    // Each local midnight on its own, at a wall time: a fixed 24-hour repeat would drift across
    // daylight-saving changes, and a monotonic timer would not follow a clock set or a sleep.
    const QDateTime midnight = localNow().date().addDays(1).startOfDay().addSecs(2);
    // Kept until the next reset: this may run inside the timer's own callback.
    _spentMidnightTimer = std::move(_midnightTimer);
    // Set for two seconds past midnight, so that the reload already sees the new date: from 3
    // March 15:00 it fires on 4 March at 00:00:02. Each firing sets up the next one.
    _midnightTimer = std::make_unique<platform::WallClockTimer>(midnight, [this] {
        timerTriggered();
        resetMidnightTimer();
    });
}

// An invalid date means that no change is waiting to be shown.
QDateTime LWDesktopActivityWindowController::changeRefreshDate() const
{
    return _didChangeTimer && _didChangeTimer->isValid() ? _didChangeTimer->fireDate() : QDateTime();
}

// Invalid before the window is loaded and after it has closed, as no timer is set then.
QDateTime LWDesktopActivityWindowController::midnightRefreshDate() const
{
    return _midnightTimer ? _midnightTimer->fireDate() : QDateTime();
}
