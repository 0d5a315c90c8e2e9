// Builds and lays out a card's blocks.
#include "frameworks/QKDataModelGUI/LWBlockHolderViewController.h"

#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewAddressEntity.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewChat.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewController.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewCustom.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewDates.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewEmail.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewName.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewNotes.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewPhone.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewRelatedNames.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewTags.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewURL.h"
#include "frameworks/QKDataModelGUI/LWBlockHolderView.h"
#include "frameworks/QKDataModelGUI/LWBlockLabels.h"
#include "frameworks/QKDataModelGUI/LWBlockView.h"
#include "frameworks/QKDataModelGUI/LWTheme.h"

#include <algorithm>
#include <climits>
#include <cmath>

// Turns a list of block settings into block views, decides which of them show, and places them in
// columns. setupBlockViews() reads the settings through cardSettings(), makes a view for each
// active entry with the help of the title() hook, and ends in layoutBlockViews(). Visibility is a
// separate pass that may prune empty values, asks blockHasContent() about each block and lays out
// again. The address entry saved during setup serves as the pattern for further address blocks, so
// syncAddressBlocks() and addAddressBlock() do nothing before a setup that included one. The
// holder is held by a weak pointer, which is why the methods working on it test it first.
const QString LWPersonWasPrunedNotification = QStringLiteral("LWPersonWasPrunedNotification");

namespace {

// Keys of one block settings entry. Subclasses that build their own entries have to spell them the
// same way.
const QString lwIDKey = QStringLiteral("ID");
const QString lwActiveKey = QStringLiteral("Active");
const QString lwExpandedKey = QStringLiteral("Expanded");
const QString lwAlwaysShowKey = QStringLiteral("AlwaysShow");
const QString lwLabelTemplateKey = QStringLiteral("LabelTemplate");
// Column width at zoom 1; layoutBlockViews() scales it, so zoom 1.5 gives 390.
const int lwBaseColumnWidth = 260;

} // namespace

// The holder becomes the QObject parent and so owns the controller. The default theme makes
// theme() valid before the first setup.
LWBlockHolderViewController::LWBlockHolderViewController(LWBlockHolderView* blockHolderView)
    : QObject(blockHolderView)
    , _blockHolderView(blockHolderView)
    , _theme(std::make_unique<LWTheme>())
{
    if (blockHolderView)
        blockHolderView->setController(this);
}

// The holder may already be gone, or may have been given another controller since; only a holder
// that still points here is cleared.
LWBlockHolderViewController::~LWBlockHolderViewController()
{
    if (_blockHolderView && _blockHolderView->controller() == this)
        _blockHolderView->setController(nullptr);
}

LWBlockHolderView* LWBlockHolderViewController::blockHolderView() const
{
    return _blockHolderView;
}

const LWTheme& LWBlockHolderViewController::theme() const
{
    return *_theme;
}

// The order of the list is the order on the card, which is why notes (8) come after tags (9) and
// custom entries (10). AlwaysShow comes out true for kinds 0 to 3 and for tags.
QVariantList LWBlockHolderViewController::defaultBlockDefaults()
{
    const QList<std::pair<int, QStringList>> kinds = {
        { 0, {} },
        { 1, { QKLabelWork, QKLabelHome } },
        { 2, { QKLabelWork, QKLabelHome, QKLabelMobile } },
        { 3, { QKLabelWork, QKLabelHome } },
        { 4, { QKLabelHomePage } },
        { 5, { QKLabelWork } },
        { 6, { QKLabelBirthdate } },
        { 7, {} },
        { 9, {} },
        { 10, {} },
        { 8, {} },
        { 11, {} },
    };
    QVariantList entries;
    for (const auto& [kind, labels] : kinds) {
        QVariantMap entry { { lwIDKey, kind }, { lwActiveKey, true }, { lwExpandedKey, true },
            { lwAlwaysShowKey, kind <= LWBlockLabels::EmailBlock || kind == LWBlockLabels::TagsBlock } };
        // Only kinds that offer labels carry a template. Relationships and custom entries offer
        // labels but start with an empty one.
        if (LWBlockLabels::hasDefaultFields(kind))
            entry.insert(lwLabelTemplateKey, QVariant(labels));
        entries.append(entry);
    }
    return entries;
}

// Needs a live holder, which callers check beforehand. The view is a child of the holder, and the
// content controller passes into the view's ownership. The view is not yet in the stack; the
// caller adds or inserts it.
LWBlockView* LWBlockHolderViewController::makeBlockView(const QVariantMap& entry)
{
    const int blockID = entry.value(lwIDKey).toInt();
    QString blockTitle;
    std::unique_ptr<LWBlockContentViewController> content;
    int span = 1;
    title(&blockTitle, &content, &span, blockID);
    auto* view = new LWBlockView(_blockHolderView);
    view->setBlockID(blockID);
    view->setTitle(blockTitle);
    view->setColumnsSpanned(span);
    // An entry without this key counts as expanded.
    view->setExpanded(entry.value(lwExpandedKey, true).toBool());
    // The name block always shows.
    view->setAlwaysShow(blockID == LWBlockLabels::NameBlock || entry.value(lwAlwaysShowKey).toBool());
    view->setLabelTemplate(entry.value(lwLabelTemplateKey).toList());
    view->setContentViewController(std::move(content));
    view->applyTheme(*_theme);
    view->setZoomFactor(_blockHolderView->zoomFactor());
    // Only address content can ask for a further block. Its new-address label is the first of the
    // template, or work when the template is empty.
    if (auto* address = qobject_cast<LWBlockContentViewAddressEntity*>(view->contentViewController())) {
        const QVariantList labels = view->labelTemplate();
        address->setNewAddressLabel(labels.isEmpty() ? QKLabelWork : labels.first().toString());
        connect(address, &LWBlockContentViewAddressEntity::addAddressRequested, this,
            &LWBlockHolderViewController::addAddressBlock);
    }
    // Folding changes a block's height, so the blocks below it have to move.
    connect(view, &LWBlockView::expandedChanged, this, [this] { layoutBlockViews(); });
    return view;
}

void LWBlockHolderViewController::setupBlockViews()
{
    if (!_blockHolderView)
        return;
    // The settings are kept, since later layouts read the column limits from them without asking
    // cardSettings() again.
    _settings = cardSettings();
    if (_settings.blockDefaults.isEmpty())
        _settings.blockDefaults = defaultBlockDefaults();
    _theme = std::make_unique<LWTheme>(_settings.themeName);
    _blockHolderView->removeAllBlockViews();
    // Cleared so that settings without an active address block do not leave the previous pattern
    // behind.
    _addressEntry.clear();
    for (const QVariant& element : std::as_const(_settings.blockDefaults)) {
        const QVariantMap entry = element.toMap();
        // An entry without this key counts as active.
        if (!entry.value(lwActiveKey, true).toBool())
            continue;
        if (entry.value(lwIDKey).toInt() == LWBlockLabels::AddressBlock)
            _addressEntry = entry;
        _blockHolderView->addBlockView(makeBlockView(entry));
    }
    // Sets the value the holder already has once more, now that the new blocks are in the stack.
    _blockHolderView->setEditable(_blockHolderView->isEditable());
    _blockHolderView->update();
    layoutBlockViews();
}

// Matches the number of address blocks to the record, adding after the last one and removing from
// the end. With three addresses and one block, two are inserted and the indexes become 0, 1 and 2.
// Without a record or addresses one block stays, ready for typing.
void LWBlockHolderViewController::syncAddressBlocks()
{
    if (!_blockHolderView || _addressEntry.isEmpty())
        return;
    QList<LWBlockView*> blocks = _blockHolderView->blockViewsWithBlockID(LWBlockLabels::AddressBlock);
    // Past this point the list has at least one block, which blocks.last() below relies on.
    if (blocks.isEmpty())
        return;
    const QKRecordRef& record = _blockHolderView->record();
    const int addresses
        = record ? record->valueForProperty(QKAddressesProperty).value<QKMultiValue>().count() : 0;
    const int wanted = std::max(1, addresses);
    while (blocks.size() < wanted) {
        LWBlockView* view = makeBlockView(_addressEntry);
        // Inserting right after the last address block keeps the addresses together, ahead of
        // whatever follows them on the card.
        _blockHolderView->insertBlockView(
            view, _blockHolderView->blockViewArray().indexOf(blocks.last()) + 1);
        view->setEditable(_blockHolderView->isEditable());
        view->setEnabled(_blockHolderView->isEnabled());
        blocks.append(view);
    }
    while (blocks.size() > wanted)
        _blockHolderView->removeBlockView(blocks.takeLast());
    // Renumbering all of them ties each block to the address at its own position in the record.
    for (int index = 0; index < blocks.size(); ++index) {
        if (auto* address
            = qobject_cast<LWBlockContentViewAddressEntity*>(blocks[index]->contentViewController()))
            address->setAddressIndex(index);
    }
}

// Works only on an editable holder with a record. It changes the record first, then reloads the
// views and repeats the visibility pass with the last hiding choice.
void LWBlockHolderViewController::addAddressBlock()
{
    if (!_blockHolderView || _addressEntry.isEmpty() || !_blockHolderView->isEditable())
        return;
    const QKRecordRef& record = _blockHolderView->record();
    if (!record)
        return;
    QKMultiValue addresses = record->valueForProperty(QKAddressesProperty).value<QKMultiValue>();
    // The block on screen may show an address not yet typed; it needs its entry first.
    if (addresses.isEmpty())
        addresses.addValue(
            QVariantMap(), _addressEntry.value(lwLabelTemplateKey).toList().value(0).toString());
    const QVariantList labels = _addressEntry.value(lwLabelTemplateKey).toList();
    // The label follows from how many addresses there already are. With the template work, home, a
    // record without addresses first gets a work entry, then the new one is home; with two
    // addresses present the new one is labelled other.
    const QString label
        = addresses.count() < labels.size() ? labels.at(addresses.count()).toString() : QKLabelOther;
    addresses.addValue(QVariantMap(), label.isEmpty() ? QKLabelOther : label);
    record->setValue(QVariant::fromValue(addresses), QKAddressesProperty);
    _blockHolderView->loadRecordIntoViews();
    setupBlockViewsVisibilityHidingEmptyBlocks(_hideEmptyBlocks);
}

// Tells whether a block has something to show when empty blocks are hidden. The blockDefaultID()
// hook may name properties to look up in the record; if it names none, the content controller
// decides.
bool LWBlockHolderViewController::blockHasContent(LWBlockView* block)
{
    int defaultID = -1;
    QStringList properties;
    QString labelToCheck;
    QString labelNotToCheck;
    const bool wasHidden = block->isHidden();
    // Hiding the block first makes it possible to see whether the hook showed it. The earlier
    // state is put back below unless the hook has decided.
    block->setHidden(true);
    blockDefaultID(&defaultID, &properties, &labelToCheck, &labelNotToCheck, block);
    // A hook that made the block visible itself has decided.
    if (defaultID < 0 && !block->isHidden())
        return true;
    block->setHidden(wasHidden);
    LWBlockContentViewController* content = block->contentViewController();
    if (properties.isEmpty())
        return content && content->hasContent();
    const QKRecordRef& record = _blockHolderView->record();
    if (!record)
        return false;
    for (const QString& property : properties) {
        const QVariant value = record->valueForProperty(property);
        if (!value.isValid())
            continue;
        // A plain value counts as soon as its text is not empty.
        if (!value.canConvert<QKMultiValue>() || value.typeId() != qMetaTypeId<QKMultiValue>()) {
            if (!value.toString().isEmpty())
                return true;
            continue;
        }
        const QKMultiValue values = value.value<QKMultiValue>();
        for (int index = 0; index < values.count(); ++index) {
            // Blank text does not count as an entry. A map has no text form, so it is let through
            // by its type instead.
            if (values.valueAtIndex(index).toString().trimmed().isEmpty()
                && values.valueAtIndex(index).typeId() != QMetaType::QVariantMap)
                continue;
            const QString label = values.labelAtIndex(index);
            // With a label to check, only entries with that label count; with a label not to
            // check, entries with that label are passed over. One remaining entry is enough.
            if (!labelToCheck.isEmpty() && label != labelToCheck)
                continue;
            if (!labelNotToCheck.isEmpty() && label == labelNotToCheck)
                continue;
            return true;
        }
    }
    return false;
}

void LWBlockHolderViewController::setupBlockViewsVisibilityHidingEmptyBlocks(
    bool hideEmptyBlocks, bool pruneIfCollapsed)
{
    if (!_blockHolderView)
        return;
    // Remembered for addAddressBlock(), which runs this pass again without a caller's choice.
    _hideEmptyBlocks = hideEmptyBlocks;
    // Pruning comes before the content test, so that values it drops no longer keep a block
    // visible. It is skipped when empty blocks are to be shown.
    if (hideEmptyBlocks && pruneIfCollapsed)
        pruneUnusedMultiValuesFromEditingPerson();
    for (LWBlockView* block : _blockHolderView->blockViewArray()) {
        const bool visible = !hideEmptyBlocks || block->alwaysShow() || blockHasContent(block);
        block->setHidden(!visible);
    }
    layoutBlockViews();
}

void LWBlockHolderViewController::pruneUnusedMultiValuesFromEditingPerson()
{
    if (!_blockHolderView)
        return;
    for (LWBlockView* block : _blockHolderView->blockViewArray()) {
        if (LWBlockContentViewController* content = block->contentViewController())
            content->pruneEmptyValues();
    }
}

// Puts each visible block where it can sit highest, taking the leftmost place on a tie. A running
// bottom edge is kept for each column, starting below the banner, and hidden blocks take no space.
void LWBlockHolderViewController::layoutBlockViews()
{
    if (!_blockHolderView)
        return;
    const double zoom = _blockHolderView->zoomFactor();
    // At least 1, because the available width is divided by it.
    const int columnWidth = std::max(1, int(std::floor(zoom * lwBaseColumnWidth)));
    const int minColumns = int(std::clamp<qint64>(_settings.minColumns, 1, 15));
    // The upper limit is never below the lower one, as std::clamp requires; limits of 3 and 0 give
    // exactly three columns.
    const int maxColumns = int(std::clamp<qint64>(_settings.maxColumns, minColumns, 15));
    // A page holder takes the width of the view it is shown in.
    int available = _blockHolderView->width();
    if (QWidget* parent = _blockHolderView->parentWidget(); parent && _blockHolderView->isPageHolder())
        available = parent->width();
    // At zoom 1 a width of 800 gives 800 / 260 = 3 columns, if the limits allow it.
    _numberOfColumns = std::clamp(std::max(1, available) / columnWidth, minColumns, maxColumns);
    // When the minimum number of columns does not fit, the result is wider than the available
    // space.
    const int width = std::max(available, _numberOfColumns * columnWidth);
    const double each = double(width) / _numberOfColumns;
    const int gap = int(std::floor(zoom * 6));
    std::vector<int> bottoms(size_t(_numberOfColumns), _blockHolderView->bannerHeight());
    for (LWBlockView* block : _blockHolderView->blockViewArray()) {
        if (block->isHidden())
            continue;
        // A span larger than the card is cut to the full width, which is how the name block's
        // 10000 works.
        const int span = std::clamp(block->columnsSpanned(), 1, _numberOfColumns);
        int bestStart = 0;
        int bestTop = INT_MAX;
        for (int start = 0; start + span <= _numberOfColumns; ++start) {
            // A block across several columns has to start below the lowest bottom edge among them.
            const int top = *std::max_element(bottoms.begin() + start, bottoms.begin() + start + span);
            if (top < bestTop) {
                bestTop = top;
                bestStart = start;
            }
        }
        const int x = int(std::floor(bestStart * each));
        // Both edges are rounded down from the exact positions, so neighbours meet without gaps.
        // With three columns in 800, the middle block runs from 266 to 533 and is 267 wide.
        const int blockWidth = int(std::floor((bestStart + span) * each)) - x;
        // A block whose rows wrap is as high as its width makes it.
        const int height = std::max(block->minimumSizeHint().height(),
            block->hasHeightForWidth() ? block->heightForWidth(blockWidth) : block->sizeHint().height());
        block->setGeometry(x, bestTop + gap, blockWidth, height);
        for (int column = bestStart; column < bestStart + span; ++column)
            bottoms[size_t(column)] = bestTop + gap + height;
    }
    const int total = *std::max_element(bottoms.begin(), bottoms.end()) + gap;
    // Only a page holder is sized to its blocks; any other keeps the size it was given.
    if (_blockHolderView->isPageHolder()) {
        _blockHolderView->setMinimumSize(minColumns * columnWidth, total);
        if (_blockHolderView->height() != total || _blockHolderView->width() != width)
            _blockHolderView->resize(width, total);
    }
}

// Collected afresh on each call, so blocks that were just hidden, folded or added are taken into
// account. The order is that of the blocks, then of the widgets within each.
QList<QWidget*> LWBlockHolderViewController::keyLoop() const
{
    QList<QWidget*> loop;
    if (!_blockHolderView)
        return loop;
    for (LWBlockView* block : _blockHolderView->blockViewArray()) {
        if (block->isHidden() || !block->isExpanded() || !block->contentViewController())
            continue;
        for (QWidget* child : block->contentViewController()->view()->findChildren<QWidget*>()) {
            if ((child->focusPolicy() & Qt::TabFocus) && child->isEnabled() && !child->isHidden())
                loop.append(child);
        }
    }
    return loop;
}

QWidget* LWBlockHolderViewController::initialKeyView() const
{
    return nextKeyView(nullptr);
}

QWidget* LWBlockHolderViewController::nextKeyView(QWidget* from) const
{
    const QList<QWidget*> loop = keyLoop();
    if (loop.isEmpty())
        return nullptr;
    // A null or unknown widget gives -1 and so leads to the first one; the last wraps around to
    // the first.
    const qsizetype at = from ? loop.indexOf(from) : -1;
    return loop.at((at + 1) % loop.size());
}

QWidget* LWBlockHolderViewController::previousKeyView(QWidget* from) const
{
    const QList<QWidget*> loop = keyLoop();
    if (loop.isEmpty())
        return nullptr;
    const qsizetype at = from ? loop.indexOf(from) : 0;
    // Adding the size keeps the remainder from going negative. In a loop of five, going back from
    // index 0 gives (0 - 1 + 5) % 5 = 4. A null or unknown widget also leads to the last.
    return loop.at((std::max<qsizetype>(at, 0) - 1 + loop.size()) % loop.size());
}

// Each output may be null, and no content is created unless the caller asks for it.
void LWBlockHolderViewController::title(QString* title,
    std::unique_ptr<LWBlockContentViewController>* controller, int* columnsSpanned, int blockID)
{
    if (title)
        *title = LWBlockLabels::blockName(blockID);
    if (columnsSpanned)
        *columnsSpanned = blockID == LWBlockLabels::NameBlock ? 10000 : 1;
    if (!controller)
        return;
    using C = LWBlockContentViewController;
    switch (blockID) {
    case LWBlockLabels::NameBlock:
        *controller = C::controller<LWBlockContentViewName>();
        break;
    case LWBlockLabels::AddressBlock:
        *controller = C::controller<LWBlockContentViewAddressEntity>();
        break;
    case LWBlockLabels::PhoneBlock:
        *controller = C::controller<LWBlockContentViewPhone>();
        break;
    case LWBlockLabels::EmailBlock:
        *controller = C::controller<LWBlockContentViewEmail>();
        break;
    case LWBlockLabels::URLBlock:
        *controller = C::controller<LWBlockContentViewURL>();
        break;
    case LWBlockLabels::ChatBlock:
        *controller = C::controller<LWBlockContentViewChat>();
        break;
    case LWBlockLabels::DatesBlock:
        *controller = C::controller<LWBlockContentViewDates>();
        break;
    case LWBlockLabels::RelationshipsBlock:
        *controller = C::controller<LWBlockContentViewRelatedNames>();
        break;
    case LWBlockLabels::NotesBlock:
        *controller = C::controller<LWBlockContentViewNotes>();
        break;
    case LWBlockLabels::TagsBlock:
        *controller = C::controller<LWBlockContentViewTags>();
        break;
    case LWBlockLabels::CustomBlock:
        *controller = C::controller<LWBlockContentViewCustom>();
        break;
    // Kinds without a content class of their own, such as attachments, get the plain base
    // controller.
    default:
        *controller = C::controller<LWBlockContentViewController>();
        break;
    }
}

// Reports the block's own ID and names no properties, so for ordinary IDs blockHasContent() goes
// by the content controller.
void LWBlockHolderViewController::blockDefaultID(
    int* defaultID, QStringList*, QString*, QString*, LWBlockView* blockView)
{
    if (defaultID && blockView)
        *defaultID = blockView->blockID();
}
