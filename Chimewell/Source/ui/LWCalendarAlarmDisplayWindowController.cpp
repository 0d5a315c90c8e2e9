// The fired-alarm window, its rows, the snooze choices and the snooze itself.
#include "Chimewell/Source/ui/LWCalendarAlarmDisplayWindowController.h"

#include "Chimewell/Source/ui/LWStyledText.h"
#include "frameworks/QKDataModel/QKCalendarActivity.h"
#include "frameworks/QKDataModel/QKCalendarAlarm.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKNotifications.h"
#include "frameworks/QKDataModel/QKOccurrenceQueries.h"
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"
#include "frameworks/RUDazizodazi/StringExtras.h"
#include "platform/foundation/Dates.h"
#include "platform/appkit/Sheet.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/StringTable.h"
#include "platform/workspace/DesktopLauncher.h"

#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

namespace {

QString alarmWindowString(const QString& key)
{
    return platform::localizedString(key, {});
}

QFont smallSystemFont(bool bold)
{
    QFont font = QGuiApplication::font();
    font.setPointSizeF(11);
    font.setBold(bold);
    return font;
}

} // namespace

LWCalendarAlarmDisplayServices LWCalendarAlarmDisplayServices::standard()
{
    // Each function looks up its shared object when called, so making the services doesn't create
    // the alarm manager, the sync launcher or the desktop launcher. Passing other functions to the
    // constructor replaces them all.
    return {
        [](const QKCalendarAlarm& alarm, const QDateTime& timerDate) {
            return LWCalendarAlarmManager::sharedManager().timeStringForAlarm(alarm, timerDate);
        },
        [](const QKCalendarAlarm& alarm, const QDateTime& timerDate) {
            return LWCalendarAlarmManager::sharedManager().recordDateForAlarm(alarm, timerDate);
        },
        [] { QKSyncLauncher::sharedLauncher().doSync(); },
        [](const QUrl& address) { return platform::DesktopLauncher::sharedLauncher().openURL(address); },
    };
}

LWCalendarAlarmDisplayWindowController::LWCalendarAlarmDisplayWindowController(
    LWCalendarAlarmDisplayServices services)
    : _services(std::move(services))
{
    platform::NotificationCenter::defaultCenter().addObserver(this,
        QKLibraryRecordsDidChangeExternallyNotification, nullptr,
        [this](const platform::Notification& notification) { modelDidChange(notification); });
}

LWCalendarAlarmDisplayWindowController::~LWCalendarAlarmDisplayWindowController()
{
    // The observer and the close put off to the next turn both capture this, so both are withdrawn
    // before the members go.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    platform::RunLoop::mainRunLoop().cancelPreviousPerformRequests(this);
}

QWidget* LWCalendarAlarmDisplayWindowController::window()
{
    // The window is built on first use. Code that touches the table, the scroll area or the snooze
    // panel relies on this having run; the visibility check below doesn't build it.
    if (!_window)
        buildWindow();
    return _window.get();
}

bool LWCalendarAlarmDisplayWindowController::isWindowVisible() const
{
    return _window && _window->isVisible();
}

void LWCalendarAlarmDisplayWindowController::buildWindow()
{
    _window = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    _window->setWindowTitle(alarmWindowString(QStringLiteral("Alarms")));
    // The filter is how the controller learns that the window is closing, whether by closeWindow
    // or by the user; without it the old rows would still be there at the next firing.
    _window->installEventFilter(this);
    auto* layout = new QVBoxLayout(_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    _scrollArea = new QScrollArea(_window.get());
    _scrollArea->setWidgetResizable(true);
    _scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _alarmsTable = new LWCalendarAlarmTableView;
    _alarmsTable->setDataSource(this);
    _scrollArea->setWidget(_alarmsTable);
    layout->addWidget(_scrollArea);

    _snoozeMenu = new QMenu(_window.get());
    // The values are the cases of snoozeIntervalForChoice and must change together with them. The
    // last one, 9, opens the custom panel instead of naming an interval.
    const struct {
        const char* title;
        int value;
    } choices[] = { { "1 minute", 1 }, { "5 minutes", 2 }, { "10 minutes", 3 }, { "30 minutes", 4 },
        { "1 hour", 5 }, { "1 hour 46 minutes", 6 }, { "1 day", 7 }, { "1 week", 8 }, { "Other\u2026", 9 } };
    for (const auto& choice : choices)
        _snoozeMenu->addAction(alarmWindowString(QString::fromUtf8(choice.title)))->setData(choice.value);
    _alarmsTable->setSnoozeMenu(_snoozeMenu);
    buildCustomSnoozePanel();
    _window->resize(420, 160);
}

void LWCalendarAlarmDisplayWindowController::buildCustomSnoozePanel()
{
    _customSnoozePanel = new QDialog(_window.get());
    auto* layout = new QVBoxLayout(_customSnoozePanel);
    auto* amount = new QHBoxLayout;
    amount->addWidget(
        new QLabel(alarmWindowString(QStringLiteral("Remind me again in")), _customSnoozePanel));
    _snoozeTimeTxt = new QLineEdit(_customSnoozePanel);
    // The validator lets 0 through, so it doesn't replace the check in controlTextDidChange that
    // keeps OK disabled until the amount is positive.
    _snoozeTimeTxt->setValidator(new QIntValidator(0, 1000000, _snoozeTimeTxt));
    amount->addWidget(_snoozeTimeTxt);
    _snoozeTimeUnitCmd = new QComboBox(_customSnoozePanel);
    // The order is fixed by customSnoozePanelDidEnd, which reads index 1 as hours, 2 as days and
    // anything else as minutes.
    for (const char* unit : { "minutes", "hours", "days" })
        _snoozeTimeUnitCmd->addItem(alarmWindowString(QString::fromUtf8(unit)));
    amount->addWidget(_snoozeTimeUnitCmd);
    layout->addLayout(amount);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(alarmWindowString(QStringLiteral("Cancel")), _customSnoozePanel);
    _snoozeOKButton = new QPushButton(alarmWindowString(QStringLiteral("OK")), _customSnoozePanel);
    _snoozeOKButton->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(_snoozeOKButton);
    layout->addLayout(buttons);
    QObject::connect(_snoozeTimeTxt, &QLineEdit::textChanged, this, [this] { controlTextDidChange(); });
    QObject::connect(_snoozeOKButton, &QPushButton::clicked, this, [this] { snoozeOKClicked(); });
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { snoozeCancelClicked(); });
}

void LWCalendarAlarmDisplayWindowController::loadWindow()
{
    window();
}

void LWCalendarAlarmDisplayWindowController::addAlarm(const QKRecordRef& alarm, const QDateTime& timerDate)
{
    if (!alarm) {
        platform::logError(QStringLiteral("Invalid parameter: alarm != nil"));
        return;
    }
    if (!timerDate.isValid()) {
        platform::logError(QStringLiteral("Invalid parameter: timerDate != nil"));
        return;
    }
    // Rows stand in order of arrival and aren't compared with those present, so the same alarm
    // added twice gives two rows. An alarm without a record or a valid date has been turned away
    // above, which lets the other methods use both unchecked.
    _currentAlarms.append({ alarm, timerDate });
    reload();
    // The reload must come first: it builds the window if needed and gives the table the new row,
    // which the scrolling then brings into view at the bottom.
    _scrollArea->verticalScrollBar()->setValue(_scrollArea->verticalScrollBar()->maximum());
    _scrollArea->ensureVisible(0, _alarmsTable->height(), 0, 0);
}

void LWCalendarAlarmDisplayWindowController::showFloatingWindow()
{
    window()->show();
    _window->raise();
    _window->activateWindow();
}

int LWCalendarAlarmDisplayWindowController::numberOfRowsInTableView(const LWCalendarAlarmTableView*) const
{
    return int(_currentAlarms.size());
}

QVariant LWCalendarAlarmDisplayWindowController::tableViewObjectValue(
    const LWCalendarAlarmTableView*, const QString& column, int row) const
{
    // The other columns have no value here, and a row outside the list gives an empty one.
    if (column != LWCalendarAlarmColumn || row < 0 || row >= _currentAlarms.size())
        return {};
    const Row& entry = _currentAlarms.at(row);
    const auto alarm = qkRecordCast<QKCalendarAlarm>(entry.alarm);
    const auto owner = alarm ? qkRecordCast<QKCalendarActivity>(alarm->owner()) : nullptr;
    LWStyledText text;
    // The bold first line is the alarm's time and the second the activity's summary. If either
    // record can't be had, its line stays empty and the row keeps its two-line form.
    text.append(alarm ? _services.timeStringForAlarm(*alarm, entry.timerDate) : QString(),
        smallSystemFont(true), QColor(Qt::black));
    text.append(QStringLiteral("\n"), smallSystemFont(false), QColor(Qt::black));
    text.append(owner ? owner->summary() : QString(), smallSystemFont(false), QColor(Qt::black));
    return QVariant::fromValue(text);
}

void LWCalendarAlarmDisplayWindowController::tableViewSetObjectValue(
    LWCalendarAlarmTableView* tableView, const QVariant& value, const QString& column, int row)
{
    if (row < 0 || row >= _currentAlarms.size())
        return;
    // 1. A button counts only when the mouse is strictly inside its cell.
    if (column != LWCalendarRepeatColumn) {
        // The cell's corner is mapped into window coordinates because the mouse position is given
        // in them. The comparisons leave out the edges: with a cell from x = 10 to 30, a click at
        // 10 or 30 does nothing and one at 11 counts. The snooze column is exempt, since its value
        // is a choice from the menu.
        const QRectF cell = tableView->frameOfCell(column, row);
        const QRectF inWindow(tableView->mapTo(tableView->window(), cell.topLeft().toPoint()), cell.size());
        const QPointF mouse = tableView->currentEventLocationInWindow();
        if (!(mouse.x() > inWindow.left() && mouse.x() < inWindow.right() && mouse.y() > inWindow.top()
                && mouse.y() < inWindow.bottom()))
            return;
    }
    // A copy, not a reference: removeRow takes the entry out of the list, and the custom panel
    // needs it after this call has returned.
    const Row entry = _currentAlarms.at(row);
    // 2.
    if (column == LWCalendarCloseColumn) {
        removeRow(row);
        // The close waits for the next turn, and the list is tested again then, since a new alarm
        // may have been added in between.
        if (_currentAlarms.isEmpty())
            platform::RunLoop::mainRunLoop().performOnNextTurn(this, [this] {
                // An alarm that fired meanwhile keeps the window open.
                if (_currentAlarms.isEmpty())
                    closeWindow();
            });
        return;
    }
    // 3.
    if (column == LWCalendarRepeatColumn) {
        // Three outcomes: a negative interval asks for the custom panel, 0 means no choice and
        // leaves the row alone, and a positive one snoozes at once. Choice 2, for example, gives
        // 300 seconds, and the row goes.
        const double interval = snoozeIntervalForChoice(value.toLongLong());
        if (interval < 0) {
            _snoozeTimeTxt->setText(QStringLiteral("0"));
            // Disabled by hand because the line edit reports a change only when its text differs;
            // a panel that still showed 0 would send no signal.
            _snoozeOKButton->setEnabled(false);
            // The row number isn't kept, since rows may come and go while the sheet is open. The
            // record and its date travel with the callback instead, and the row is looked up again
            // at the end.
            platform::Sheet::beginSheet(_customSnoozePanel, _window.get(), [this, entry](qint64 returnCode) {
                customSnoozePanelDidEnd(returnCode, entry.alarm, entry.timerDate);
            });
            return;
        }
        if (interval == 0)
            return;
        createRepeatAlarmFromAlarm(entry.alarm, entry.timerDate, interval);
        removeRow(row);
        if (_currentAlarms.isEmpty())
            closeWindow();
        return;
    }
    // 4.
    if (column == LWCalendarShowColumn) {
        const auto alarm = qkRecordCast<QKCalendarAlarm>(entry.alarm);
        const auto owner = alarm ? qkRecordCast<QKCalendarActivity>(alarm->owner()) : nullptr;
        if (!owner)
            return;
        // The next occurrence after the firing is preferred. A series that has ended, or a single
        // activity already past, falls back to the one before.
        std::optional<QDateTime> date = qkNextOccurrenceOfRecordAfterDate(*owner, entry.timerDate);
        if (!date)
            date = qkPreviousOccurrenceOfRecordBeforeDate(*owner, entry.timerDate);
        // The identifier is escaped for use in an address. The date is in seconds from the
        // platform's reference date with six decimals, so 90.5 seconds is written 90.500000;
        // without any occurrence it is 0.000000.
        const QString address = QStringLiteral("daymora://%1?date=%2")
                                    .arg(stringForUseInHTTPGetArguments(owner->uniqueId()))
                                    .arg(date ? platform::referenceSecondsFromDate(*date) : 0.0, 0, 'f', 6);
        _services.openURL(QUrl(address));
    }
}

// Gives seconds for a menu value. An unknown value falls back to one minute, so a new menu entry
// without a case here would snooze for 60 seconds.
double LWCalendarAlarmDisplayWindowController::snoozeIntervalForChoice(qint64 choice)
{
    switch (choice) {
    case -1:
    case 0:
        return 0;
    case 1:
        return 60;
    case 2:
        return 300;
    case 3:
        return 600;
    case 4:
        return 1800;
    case 5:
        return 3600;
    case 6:
        return 6400;
    case 7:
        return 86400;
    case 8:
        return 604800;
    case 9:
        return -1;
    default:
        return 60;
    }
}

void LWCalendarAlarmDisplayWindowController::snoozeOKClicked()
{
    platform::Sheet::endSheet(_customSnoozePanel, platform::ModalResponseOK);
}

void LWCalendarAlarmDisplayWindowController::snoozeCancelClicked()
{
    platform::Sheet::endSheet(_customSnoozePanel, platform::ModalResponseCancel);
}

void LWCalendarAlarmDisplayWindowController::controlTextDidChange()
{
    // Empty or unreadable text converts to 0, so it disables OK just as a typed 0 does.
    _snoozeOKButton->setEnabled(_snoozeTimeTxt->text().toLongLong() > 0);
}

void LWCalendarAlarmDisplayWindowController::customSnoozePanelDidEnd(
    qint64 returnCode, const QKRecordRef& alarm, const QDateTime& timerDate)
{
    _customSnoozePanel->hide();
    if (returnCode != platform::ModalResponseOK)
        return;
    // The fields are read after the sheet has ended and still hold what was entered: 2 with hours
    // selected gives 2 * 3600 = 7200 seconds.
    const double amount = double(_snoozeTimeTxt->text().toLongLong());
    const int unit = _snoozeTimeUnitCmd->currentIndex();
    const double interval = amount * (unit == 1 ? 3600 : unit == 2 ? 86400 : 60);
    createRepeatAlarmFromAlarm(alarm, timerDate, interval);
    // The row is found by record and firing date together, because one alarm may be listed for
    // several firings. If it has gone in the meantime nothing is removed, though the snooze has
    // been made. The loop stops at the first match, as the removal shifts the rows after it.
    for (int row = 0; row < _currentAlarms.size(); ++row) {
        if (_currentAlarms.at(row).alarm == alarm && _currentAlarms.at(row).timerDate == timerDate) {
            removeRow(row);
            break;
        }
    }
    if (_currentAlarms.isEmpty())
        closeWindow();
}

void LWCalendarAlarmDisplayWindowController::createRepeatAlarmFromAlarm(
    const QKRecordRef& alarmRecord, const QDateTime& timerDate, double repeatTimeInterval)
{
    const auto alarm = qkRecordCast<QKCalendarAlarm>(alarmRecord);
    const auto owner = alarm ? qkRecordCast<QKCalendarActivity>(alarm->owner()) : nullptr;
    QKLibrary* library = alarm ? alarm->library() : nullptr;
    // Without an owner or a library there is nothing to snooze or save. The callers don't learn of
    // it and remove the row all the same.
    if (!owner || !library)
        return;
    // Counted from now and not from the time the alarm was due: a five-minute snooze chosen at
    // 10:20 for a 10:00 alarm rings at 10:25.
    const QDateTime snoozedUntil = platform::Clock::now().addMSecs(qint64(repeatTimeInterval * 1000));
    const bool isTask = qkRecordCast<QKDMCalendarTask>(owner) != nullptr;
    if (owner->recurrenceRule().isValid()) {
        // A snoozed copy of this one occurrence; the series keeps its own alarms.
        auto newAlarm = qkRecordCast<QKCalendarAlarm>(alarm->newDuplicate());
        auto copy = qkRecordCast<QKCalendarActivity>(owner->newDuplicate());
        // The occurrence this firing belongs to; the copy's dates below are derived from it, not
        // from the first dates of the series.
        const QDateTime date = _services.recordDateForAlarm(*alarm, timerDate);
        newAlarm->setTriggerDate(snoozedUntil);
        copy->setRecurrenceRule(QKCalendarRecurrenceRule());
        // The list is taken before the loop, which changes the copy's alarms. Any that came along
        // with the duplicate go, so the copy rings for the snooze alone.
        const QKRecordList carried = copy->alarms();
        for (const QKRecordRef& carriedAlarm : carried)
            copy->removeAlarm(qkRecordCast<QKCalendarAlarm>(carriedAlarm).get());
        const auto calendar = owner->calendar();
        if (calendar) {
            if (isTask)
                calendar->addTask(copy);
            else
                calendar->addEvent(copy);
        }
        // The copy stands for the occurrence that starts then: it replaces that one only.
        if (isTask) {
            // For a task the occurrence date is its due date, and the start is found by going back
            // the task's own length. Due at 11:00 with a start at 9:00, the span is two hours, so
            // an occurrence due Friday at 11:00 has Friday 9:00 as its original date and start. A
            // task without a start has span 0 and uses the due date as its original date.
            const qint64 span
                = owner->startDate().isValid() ? owner->startDate().msecsTo(owner->dueDate()) : 0;
            copy->setOriginalDate(owner->startDate().isValid() ? date.addMSecs(-span) : date);
            copy->setDueDate(date);
            if (owner->startDate().isValid())
                copy->setStartDate(date.addMSecs(-span));
        } else {
            copy->setOriginalDate(date);
            copy->setStartDate(date);
            // The end keeps the event's length: one from 14:00 to 15:30 gives a copy that ends 90
            // minutes after the occurrence's start.
            copy->setEndDate(date.addMSecs(owner->startDate().msecsTo(owner->endDate())));
        }
        // The alarm is attached before the copy is added to the library with its children, and the
        // copy is there before the owner lists it as a detached occurrence.
        copy->addAlarm(newAlarm);
        library->addRecordAndChildren(copy);
        owner->addDetachedOccurrence(copy);
        library->updateRecord(owner);
    } else {
        // An activity that doesn't repeat needs no copy; its own alarm is moved to the new time.
        alarm->setTriggerDate(snoozedUntil);
        library->updateRecord(alarm);
    }
    platform::Error error;
    // A failed save is logged and goes no further: the sync is still asked for and the caller
    // still drops the row.
    if (!library->save(&error))
        platform::logWarning(
            QStringLiteral("Couldn't save new repeating alarm: %1").arg(error.localizedDescription()));
    _services.doSync();
}

void LWCalendarAlarmDisplayWindowController::modelDidChange(const platform::Notification& notification)
{
    const QKRecordList modified
        = notification.userInfo.value(QKLibraryModifiedRecordsKey).value<QKRecordList>();
    for (const QKRecordRef& record : modified) {
        // One reload refreshes all the rows, so the first modified alarm that is on show settles
        // it.
        if (qkRecordCast<QKCalendarAlarm>(record) && rowOfAlarm(record->uniqueId()) >= 0) {
            reload();
            break;
        }
    }
    // Deleted alarms go, and those of deleted activities, also when the same notice modified others.
    QSet<QString> deleted;
    // Identifiers are put in upper case on both sides, so records match whatever case they were
    // written in, as in rowOfAlarm.
    for (const QKRecordRef& record :
        notification.userInfo.value(QKLibraryDeletedRecordsKey).value<QKRecordList>())
        deleted.insert(record->uniqueId().toUpper());
    const qsizetype before = _currentAlarms.size();
    _currentAlarms.removeIf([&deleted](const Row& row) {
        return deleted.contains(row.alarm->uniqueId().toUpper())
            || deleted.contains(row.alarm->ownerId().toUpper());
    });
    // Comparing sizes keeps notices about other records from redrawing the table or closing a
    // window that was already empty.
    const bool removed = _currentAlarms.size() != before;
    if (!removed)
        return;
    reload();
    if (_currentAlarms.isEmpty())
        closeWindow();
}

int LWCalendarAlarmDisplayWindowController::rowOfAlarm(const QString& uniqueId) const
{
    for (int row = 0; row < _currentAlarms.size(); ++row) {
        if (_currentAlarms.at(row).alarm->uniqueId().compare(uniqueId, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

void LWCalendarAlarmDisplayWindowController::removeRow(int row)
{
    _currentAlarms.removeAt(row);
    reload();
}

void LWCalendarAlarmDisplayWindowController::reload()
{
    // Makes sure the table exists, which it doesn't when the first alarm arrives or a change
    // notice comes before any window was built.
    window();
    _alarmsTable->reloadData();
}

void LWCalendarAlarmDisplayWindowController::closeWindow()
{
    if (_window)
        _window->close();
}

bool LWCalendarAlarmDisplayWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // The event is watched, not consumed: it goes on to the window, which closes as usual after
    // the rows have been cleared.
    if (watched == _window.get() && event->type() == QEvent::Close)
        windowWillClose();
    return QObject::eventFilter(watched, event);
}

void LWCalendarAlarmDisplayWindowController::windowWillClose()
{
    // The controller and its window stay for the next firing.
    _currentAlarms.clear();
    if (_alarmsTable)
        _alarmsTable->reloadData();
}
