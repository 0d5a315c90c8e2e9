// Fills a block stack for an event or task.
#include "frameworks/QKDataModelGUI/LWBlockHolderViewCalendarController.h"

#include "frameworks/QKDataModel/QKCalendarActivity.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewActivity.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewCalendarAlarms.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewCalendarAttachments.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewCalendarAttendees.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewCalendarNotes.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewCalendarRecurrence.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewTask.h"
#include "frameworks/QKDataModelGUI/LWBlockHolderView.h"
#include "frameworks/QKDataModelGUI/LWBlockView.h"

#include <QEvent>

// Supplies the block list and the content controllers that turn the general block stack into a
// card for one calendar record. The inherited setupBlockViews() asks cardSettings() which blocks
// to build and then calls title() for each one, so both overrides depend on the record already
// being in the holder. Calendars and the spell-checking choice are only stored by their setters
// and take effect at the next setupBlockViewsWithLibrary(). The event filter installed here lays
// the stack out again when the holder gets a layout request.
LWBlockHolderViewCalendarController::LWBlockHolderViewCalendarController(LWBlockHolderView* blockHolderView)
    : LWBlockHolderViewController(blockHolderView)
{
    if (blockHolderView)
        blockHolderView->installEventFilter(this);
}

bool LWBlockHolderViewCalendarController::eventFilter(QObject* watched, QEvent* event)
{
    // The filter runs before the holder handles the event itself, and passing the base result on
    // leaves the request unconsumed.
    if (watched == blockHolderView() && event->type() == QEvent::LayoutRequest)
        layoutBlockViews();
    return LWBlockHolderViewController::eventFilter(watched, event);
}

// Compares the exact class name, and answers false without a holder or record. title() asks while
// the blocks are being built, so changing from an event to a task needs a new setup to swap the
// first block.
bool LWBlockHolderViewCalendarController::recordIsTask() const
{
    LWBlockHolderView* holder = blockHolderView();
    return holder && holder->record() && holder->record()->className() == QLatin1String("QKDMCalendarTask");
}

LWCardSettings LWBlockHolderViewCalendarController::cardSettings() const
{
    LWCardSettings settings;
    // Equal limits make layoutBlockViews() settle on one column however wide the holder is.
    settings.minColumns = 1;
    settings.maxColumns = 1;
    settings.continuousSpellCheckingEnabled = _spellChecking;
    LWBlockHolderView* holder = blockHolderView();
    const auto activity = holder ? qkRecordCast<QKCalendarActivity>(holder->record()) : nullptr;
    // A split-off occurrence repeats as its series does.
    const bool spinOff = activity && (activity->isDetachedOccurrence() || activity->parentRecord());
    // The order here is the order on the card. Activity must stay first, because activityBlock()
    // looks only at the first block.
    QList<int> blocks { LWCalendarBlockID::Activity, LWCalendarBlockID::Alarms,
        LWCalendarBlockID::Attendees };
    // A record that is not a calendar activity gives a null cast and so keeps the recurrence
    // block.
    if (!spinOff)
        blocks.append(LWCalendarBlockID::Recurrence);
    blocks << LWCalendarBlockID::Attachments << LWCalendarBlockID::Notes;
    // The keys must match the ones the base class reads. AlwaysShow keeps a block visible even
    // when empty blocks are being hidden.
    for (int blockID : std::as_const(blocks)) {
        settings.blockDefaults.append(
            QVariantMap { { QStringLiteral("ID"), blockID }, { QStringLiteral("Active"), true },
                { QStringLiteral("Expanded"), true }, { QStringLiteral("AlwaysShow"), true } });
    }
    return settings;
}

// Does nothing without a holder. A null library leaves the holder's present one in place. The
// library is set before the blocks are built, and the calendar choices go in afterwards because
// the activity block does not exist until then.
void LWBlockHolderViewCalendarController::setupBlockViewsWithLibrary(QKLibrary* library)
{
    LWBlockHolderView* holder = blockHolderView();
    if (!holder)
        return;
    if (library)
        holder->setLibrary(library);
    setupBlockViews();
    if (LWBlockContentViewActivity* activity = activityBlock())
        activity->setCalendarChoices(_calendars);
}

// Null when there is no holder, when the stack has no blocks yet, or when the first block's
// content is of another type, so callers must check the result.
LWBlockContentViewActivity* LWBlockHolderViewCalendarController::activityBlock() const
{
    LWBlockHolderView* holder = blockHolderView();
    if (!holder || holder->blockViewArray().isEmpty())
        return nullptr;
    return qobject_cast<LWBlockContentViewActivity*>(
        holder->blockViewArray().first()->contentViewController());
}

void LWBlockHolderViewCalendarController::title(QString* title,
    std::unique_ptr<LWBlockContentViewController>* controller, int* columnsSpanned, int blockID)
{
    using C = LWBlockContentViewController;
    QString name;
    std::unique_ptr<LWBlockContentViewController> content;
    switch (blockID) {
    case LWCalendarBlockID::Activity:
        name = recordIsTask() ? QStringLiteral("Task") : QStringLiteral("Event");
        if (recordIsTask())
            content = C::controller<LWBlockContentViewTask>();
        else
            content = C::controller<LWBlockContentViewActivity>();
        break;
    case LWCalendarBlockID::Alarms:
        name = QStringLiteral("Alarms");
        content = C::controller<LWBlockContentViewCalendarAlarms>();
        break;
    case LWCalendarBlockID::Attendees:
        name = QStringLiteral("Attendees");
        content = C::controller<LWBlockContentViewCalendarAttendees>();
        break;
    case LWCalendarBlockID::Recurrence:
        name = QStringLiteral("Repeat");
        content = C::controller<LWBlockContentViewCalendarRecurrence>();
        break;
    case LWCalendarBlockID::Attachments:
        name = QStringLiteral("Attachments");
        content = C::controller<LWBlockContentViewCalendarAttachments>();
        break;
    case LWCalendarBlockID::Notes:
        name = QStringLiteral("Notes");
        content = C::controller<LWBlockContentViewCalendarNotes>();
        break;
    // IDs outside the calendar set get the general card's title, content and span.
    default:
        LWBlockHolderViewController::title(title, controller, columnsSpanned, blockID);
        return;
    }
    // Each output is optional. Content that no caller takes is destroyed with the local pointer.
    if (title)
        *title = LWBlockContentViewCalendarBlock::blockString(name);
    if (columnsSpanned)
        *columnsSpanned = 1;
    if (controller)
        *controller = std::move(content);
}
