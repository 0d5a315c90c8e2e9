// The base of the activity window's blocks.
#include "frameworks/QKDataModelGUI/LWBlockContentViewCalendarBlock.h"

#include "frameworks/QKDataModelGUI/LWBlockContentViewActivity.h"
#include "frameworks/QKDataModelGUI/LWBlockHolderView.h"
#include "frameworks/QKDataModelGUI/LWBlockHolderViewController.h"
#include "frameworks/QKDataModelGUI/LWBlockView.h"
#include "frameworks/QKDataModelGUI/LWFrameworkBundle.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

// Gives the blocks their shared machinery: finding the activity and the stack's first block,
// switching controls on and off, posting changes and building lists of removable rows. A change of
// the editable or enabled state passes through applyControlState, which sets the controls in bulk
// and then lets the subclass refine them. Subclasses ask acceptsEdits before they write, and raise
// _loading while they fill their controls. After rows change, relayoutStack has the whole stack
// measured again.
const QString LWBlockContentViewCalendarWasUpdatedNotification
    = QStringLiteral("LWBlockContentViewCalendarWasUpdatedNotification");
const QString LWBlockContentViewControlChangedNotification
    = QStringLiteral("LWBlockContentViewControlChangedNotification");

LWBlockContentViewCalendarBlock::LWBlockContentViewCalendarBlock(QObject* parent)
    : LWBlockContentViewController(parent)
{
}

QKCalendarActivityRef LWBlockContentViewCalendarBlock::activity() const
{
    return qkRecordCast<QKCalendarActivity>(representedObject());
}

bool LWBlockContentViewCalendarBlock::isTask() const
{
    const QKRecordRef& record = representedObject();
    return record && record->className() == QLatin1String("QKDMCalendarTask");
}

// Relies on the stack's order: only the first block is looked at. Null outside a stack, in an
// empty one, or when the first block is of another class, so callers must test it.
LWBlockContentViewActivity* LWBlockContentViewCalendarBlock::activityBlock() const
{
    LWBlockHolderView* holder = blockHolderView();
    if (!holder || holder->blockViewArray().isEmpty())
        return nullptr;
    return qobject_cast<LWBlockContentViewActivity*>(
        holder->blockViewArray().first()->contentViewController());
}

// The base class goes first, because applyControlState reads the state back through isEditable().
void LWBlockContentViewCalendarBlock::setEditable(bool editable)
{
    LWBlockContentViewController::setEditable(editable);
    applyControlState();
}

void LWBlockContentViewCalendarBlock::setEnabled(bool enabled)
{
    LWBlockContentViewController::setEnabled(enabled);
    applyControlState();
}

// Leaves early while no view is loaded, since view() would build one. Date editors are covered as
// QAbstractSpinBox subclasses. The subclass hook must come last: the loops enable every box, and
// the hook then disables those that another choice rules out.
void LWBlockContentViewCalendarBlock::applyControlState()
{
    if (!isViewLoaded())
        return;
    const bool on = isEditable() && isEnabled();
    for (QComboBox* box : view()->findChildren<QComboBox*>())
        box->setEnabled(on);
    for (QAbstractSpinBox* box : view()->findChildren<QAbstractSpinBox*>())
        box->setEnabled(on);
    updateDependentControls();
}

QString LWBlockContentViewCalendarBlock::blockString(const QString& key)
{
    return lwLocalizedString(key, QStringLiteral("CalendarBlocks"));
}

bool LWBlockContentViewCalendarBlock::acceptsEdits() const
{
    return !_loading && representedObject() && isEditable() && isEnabled();
}

// Only posts; the new value must already be in the record when this is called.
void LWBlockContentViewCalendarBlock::recordChanged(const QString& property)
{
    postRecordWasUpdated(property);
}

// Works from the inside out, because an outer layout takes its size from the inner one. Outside a
// stack the later steps are skipped.
void LWBlockContentViewCalendarBlock::relayoutStack()
{
    // Rows shown or hidden count before their layout requests arrive.
    if (isViewLoaded() && view()->layout())
        view()->layout()->invalidate();
    if (blockView() && blockView()->layout())
        blockView()->layout()->invalidate();
    LWBlockHolderView* holder = blockHolderView();
    if (holder && holder->controller())
        holder->controller()->layoutBlockViews();
}

// Rows get a widget and layout of their own, so clearRows can empty the list without touching the
// block's other controls. Call it from loadView, before rows are added.
void LWBlockContentViewCalendarBlock::addRowsHolder(QWidget* view, QBoxLayout* layout)
{
    _rowsHolder = new QWidget(view);
    _rowsLayout = new QVBoxLayout(_rowsHolder);
    _rowsLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_rowsHolder);
}

// takeAt hands over the item but not its widget's lifetime, so both are deleted.
void LWBlockContentViewCalendarBlock::clearRows(QLayout* rows)
{
    while (QLayoutItem* item = rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

QPushButton* LWBlockContentViewCalendarBlock::newRemoveButton(QWidget* parent)
{
    auto* remove = new QPushButton(QStringLiteral("\u2212"), parent);
    remove->setObjectName(QStringLiteral("removeRow"));
    remove->setToolTip(blockString(QStringLiteral("Remove")));
    remove->setFixedWidth(28);
    return remove;
}

// The line owns its label and button, so deleting the line also ends the connection. The callback
// must not be empty, as calling an empty std::function throws.
QWidget* LWBlockContentViewCalendarBlock::addRemovableRow(
    QLayout* rows, QWidget* holder, const QString& text, const QString& toolTip, std::function<void()> remove)
{
    auto* line = new QWidget(holder);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(text, line);
    label->setToolTip(toolTip);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPushButton* button = newRemoveButton(line);
    layout->addWidget(label, 1);
    layout->addWidget(button);
    rows->addWidget(line);
    // Rows made while the block shows are shown at once, so that they count in its size.
    line->show();
    connect(button, &QPushButton::clicked, this, std::move(remove));
    return line;
}
