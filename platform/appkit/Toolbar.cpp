/*
 * Fills a QToolBar from a list of item identifiers and keeps the user's arrangement in the
 * defaults. Setting the delegate picks the saved list, or else the default one, and hands it to
 * build(), which makes an action for each identifier it keeps. Items and actions go into two
 * parallel vectors, _items and _actions, which selection and validation rely on. Changes of items,
 * size or display mode are applied to the bar first and then saved, while a click goes to the
 * responder that the provider names at that moment.
 */
#include "platform/appkit/Toolbar.h"

#include "platform/appkit/Application.h"
#include "platform/appkit/ToolbarCustomizationPalette.h"
#include "platform/foundation/UserDefaults.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>

namespace platform {

const QString ToolbarSeparatorItemIdentifier = QStringLiteral("NSToolbarSeparatorItem");
const QString ToolbarSpaceItemIdentifier = QStringLiteral("NSToolbarSpaceItem");
const QString ToolbarFlexibleSpaceItemIdentifier = QStringLiteral("NSToolbarFlexibleSpaceItem");
const QString ToolbarCustomizeToolbarItemIdentifier = QStringLiteral("NSToolbarCustomizeToolbarItem");

namespace {

const QString identifiersKey = QStringLiteral("TB Item Identifiers");
const QString sizeModeKey = QStringLiteral("TB Size Mode");
const QString displayModeKey = QStringLiteral("TB Display Mode");
constexpr int regularIconSize = 32;
constexpr int smallIconSize = 24;
constexpr int spaceWidth = 8;

// These identifiers need no entry in the delegate's lists: build() accepts them anyway and makes
// their widgets itself.
bool isSpacerIdentifier(const QString& identifier)
{
    return identifier == ToolbarSeparatorItemIdentifier || identifier == ToolbarSpaceItemIdentifier
        || identifier == ToolbarFlexibleSpaceItemIdentifier;
}

// A view with its label under it, as the buttons have theirs; a view
// without a label stands alone.
QWidget* toolbarViewWithCaption(ToolbarItem& item, QWidget* view, QToolBar* bar)
{
    if (item.label().isEmpty())
        return view;
    auto* box = new QWidget(bar);
    box->setObjectName(item.itemIdentifier());
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    // The stretch takes up spare height above the view, so that view and caption sit together at
    // the bottom.
    layout->addStretch(1);
    layout->addWidget(view, 0, Qt::AlignHCenter);
    auto* caption = new QLabel(item.label(), box);
    caption->setAlignment(Qt::AlignHCenter);
    caption->setFont(bar->font());
    layout->addWidget(caption, 0, Qt::AlignHCenter);
    // The item remembers its caption so that applyDisplayMode() can hide it, since the bar's
    // button style does not reach a label inside a widget.
    item.setCaption(caption);
    return box;
}

} // namespace

Toolbar::Toolbar(const QString& identifier, QWidget* window)
    : _identifier(identifier)
    , _bar(new QToolBar(window))
{
    _bar->setObjectName(identifier);
    _bar->setMovable(false);
    _bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Makes a right click emit customContextMenuRequested instead of opening a standard menu.
    _bar->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(_bar, &QWidget::customContextMenuRequested, _bar,
        [this](const QPoint& position) { showContextMenu(position); });
    _updates.observe(
        WindowDidUpdateNotification, window, [this](const Notification&) { validateVisibleItems(); });
}

Toolbar::~Toolbar()
{
    // The palette was given a pointer to this toolbar, so it goes with it; when none is open the
    // pointer is null and delete does nothing.
    delete _palette.data();
}

QString Toolbar::configurationKey() const
{
    return QStringLiteral("NSToolbar Configuration ") + _identifier;
}

// An empty list means either that autosaving is off or that nothing is stored; setDelegate() then
// turns to the delegate's defaults.
QStringList Toolbar::savedIdentifiers() const
{
    if (!_autosaves)
        return {};
    QStringList identifiers;
    const QVariantMap configuration
        = UserDefaults::standardUserDefaults().dictionaryForKey(configurationKey());
    for (const QVariant& value : configuration.value(identifiersKey).toList())
        identifiers.append(value.toString());
    return identifiers;
}

// Restores the saved modes and items, so _autosaves must be on by the time of this call for it to
// find them. A null delegate is just stored, and the items already shown stay.
void Toolbar::setDelegate(ToolbarDelegate* delegate)
{
    _delegate = delegate;
    if (!_delegate)
        return;
    if (_autosaves) {
        const QVariantMap configuration
            = UserDefaults::standardUserDefaults().dictionaryForKey(configurationKey());
        const qint64 mode = configuration.value(sizeModeKey).toLongLong();
        // A number outside the known modes is ignored and the current mode stays. A missing entry
        // reads as 0 and passes the check.
        if (mode >= 0 && mode <= qint64(ToolbarSizeMode::Small))
            _sizeMode = ToolbarSizeMode(mode);
        const qint64 display = configuration.value(displayModeKey).toLongLong();
        if (display >= 0 && display <= qint64(ToolbarDisplayMode::LabelOnly))
            _displayMode = ToolbarDisplayMode(display);
    }
    const QStringList saved = savedIdentifiers();
    build(saved.isEmpty() ? _delegate->toolbarDefaultItemIdentifiers(this) : saved);
    // The display mode needs no such call, as build() ends by applying it. Nothing is saved here,
    // so merely setting a delegate does not write the defaults.
    applySizeMode();
}

QStringList Toolbar::offeredItemIdentifiers() const
{
    return _delegate ? _delegate->toolbarAllowedItemIdentifiers(const_cast<Toolbar*>(this)) : QStringList();
}

QStringList Toolbar::defaultItemIdentifiers() const
{
    return _delegate ? _delegate->toolbarDefaultItemIdentifiers(const_cast<Toolbar*>(this)) : QStringList();
}

// Rebuilds the bar from scratch. It uses _delegate unchecked, so callers must have made sure there
// is one. Identifiers that are not allowed, or for which the delegate makes no item, are left out
// without notice.
void Toolbar::build(const QStringList& identifiers)
{
    // Read before the actions are cleared, as the selection is held in their checked state alone.
    const QString selected = selectedItemIdentifier();
    _bar->clear();
    _items.clear();
    _actions.clear();
    // Unoffered items may stand in the bar although offeredItemIdentifiers() does not list them.
    const QStringList allowed
        = _delegate->toolbarAllowedItemIdentifiers(this) + _delegate->toolbarUnofferedItemIdentifiers(this);
    _selectable = _delegate->toolbarSelectableItemIdentifiers(this);
    for (const QString& identifier : identifiers) {
        if (!allowed.contains(identifier) && !isSpacerIdentifier(identifier))
            continue; // a saved item this version no longer has
        QAction* action = nullptr;
        std::unique_ptr<ToolbarItem> item;
        // Tested before the general spacer case, which would match a separator as well and give it
        // a blank widget.
        if (identifier == ToolbarSeparatorItemIdentifier) {
            action = _bar->addSeparator();
        } else if (identifier == ToolbarCustomizeToolbarItemIdentifier) {
            item = ToolbarCustomizationPalette::makeCustomizeItem(_bar->style());
            action = _bar->addAction(item->image(), item->label());
            action->setToolTip(item->toolTip());
            QObject::connect(action, &QAction::triggered, _bar, [this] { runCustomizationPalette(); });
        } else if (isSpacerIdentifier(identifier)) {
            auto* space = new QWidget(_bar);
            if (identifier == ToolbarFlexibleSpaceItemIdentifier)
                space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            else
                space->setFixedWidth(spaceWidth);
            action = _bar->addWidget(space);
        } else {
            item = _delegate->itemForItemIdentifier(this, identifier, true);
            // Skipped before either vector grows, which keeps _items and _actions in step.
            if (!item)
                continue;
            if (QWidget* view = item->view()) {
                if (item->minSize().isValid())
                    view->setMinimumSize(item->minSize());
                if (item->maxSize().isValid())
                    view->setMaximumSize(item->maxSize());
                view->setToolTip(item->toolTip());
                action = _bar->addWidget(toolbarViewWithCaption(*item, view, _bar));
            } else {
                action = _bar->addAction(item->image(), item->label());
                action->setToolTip(item->toolTip());
                action->setCheckable(_selectable.contains(identifier));
                const QString selector = item->action();
                QObject::connect(action, &QAction::triggered, _bar, [this, selector, action, identifier] {
                    // Qt has toggled a checkable action by the time triggered arrives, so a click
                    // on the selected item has just unchecked it. Selecting it again checks it and
                    // unchecks the others.
                    if (action->isCheckable())
                        setSelectedItemIdentifier(identifier);
                    if (_firstResponder)
                        sendAction(_firstResponder(), selector, action);
                });
            }
            // Stores the selector on the action, where validateVisibleItems() looks for it.
            // Spacers and the customize item do not come through here.
            ValidatedItem::setAction(action, item->action(), item->tag());
            ValidatedItem::setItemIdentifier(action, identifier);
        }
        // Separators and spaces get a bare item holding just the identifier, so that one index
        // fits both vectors and itemIdentifiers() can list them for saving.
        _items.push_back(item ? std::move(item) : std::make_unique<ToolbarItem>(identifier));
        _actions.push_back(action);
    }
    // If the item selected before is gone or no longer selectable, nothing is selected.
    setSelectedItemIdentifier(selected);
    applyDisplayMode();
}

QString Toolbar::selectedItemIdentifier() const
{
    for (size_t i = 0; i < _actions.size(); ++i)
        if (_actions[i] && _actions[i]->isCheckable() && _actions[i]->isChecked())
            return _items[i]->itemIdentifier();
    return {};
}

// Unlike a click, this sends no action, because setChecked() does not emit triggered. An
// identifier that matches no selectable item clears the selection.
void Toolbar::setSelectedItemIdentifier(const QString& identifier)
{
    for (size_t i = 0; i < _actions.size(); ++i)
        if (_actions[i] && _actions[i]->isCheckable())
            _actions[i]->setChecked(_items[i]->itemIdentifier() == identifier);
}

QStringList Toolbar::itemIdentifiers() const
{
    QStringList identifiers;
    for (const auto& item : _items)
        identifiers.append(item->itemIdentifier());
    return identifiers;
}

// What is saved is the list build() kept, not the one passed in, since saveConfiguration() reads
// the items back.
void Toolbar::setItemIdentifiers(const QStringList& identifiers)
{
    if (!_delegate)
        return;
    build(identifiers);
    saveConfiguration();
}

void Toolbar::setSizeMode(ToolbarSizeMode mode)
{
    _sizeMode = mode;
    applySizeMode();
    saveConfiguration();
}

void Toolbar::applySizeMode()
{
    const int size = _sizeMode == ToolbarSizeMode::Small ? smallIconSize : regularIconSize;
    _bar->setIconSize(QSize(size, size));
}

void Toolbar::setDisplayMode(ToolbarDisplayMode mode)
{
    _displayMode = mode;
    applyDisplayMode();
    saveConfiguration();
}

void Toolbar::applyDisplayMode()
{
    switch (_displayMode) {
    case ToolbarDisplayMode::IconOnly:
        _bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        break;
    case ToolbarDisplayMode::LabelOnly:
        _bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        break;
    // Takes both Default and IconAndLabel.
    default:
        _bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    }
    // A view keeps its control in every mode; its label goes with the buttons' labels.
    for (const auto& item : _items) {
        if (QLabel* caption = item->caption())
            caption->setVisible(_displayMode != ToolbarDisplayMode::IconOnly);
    }
}

// The palette is made on first use and brought forward again while it exists, so there is at most
// one for a toolbar.
void Toolbar::runCustomizationPalette()
{
    if (!_delegate)
        return;
    if (!_palette)
        _palette = new ToolbarCustomizationPalette(this, _bar->window());
    _palette->show();
    _palette->raise();
    _palette->activateWindow();
}

ToolbarCustomizationPalette* Toolbar::customizationPalette() const
{
    return _palette;
}

void Toolbar::showContextMenu(const QPoint& position)
{
    // A bar the user may not change has no menu of its own.
    if (!_allowsCustomization)
        return;
    QMenu menu(_bar);
    auto* modes = new QActionGroup(&menu);
    const std::pair<const char*, ToolbarDisplayMode> displayRows[]
        = { { "Icon and Text", ToolbarDisplayMode::IconAndLabel },
              { "Icon Only", ToolbarDisplayMode::IconOnly }, { "Text Only", ToolbarDisplayMode::LabelOnly } };
    // Default has no row of its own, so it is shown as Icon and Text; otherwise no row would be
    // ticked.
    const ToolbarDisplayMode shown
        = _displayMode == ToolbarDisplayMode::Default ? ToolbarDisplayMode::IconAndLabel : _displayMode;
    for (const auto& [title, mode] : displayRows) {
        QAction* action = menu.addAction(QString::fromUtf8(title));
        action->setCheckable(true);
        action->setChecked(mode == shown);
        action->setActionGroup(modes);
        // The init capture copies the mode, as the loop's binding is gone by the time the row is
        // chosen.
        QObject::connect(action, &QAction::triggered, _bar, [this, mode = mode] { setDisplayMode(mode); });
    }
    menu.addSeparator();
    QAction* small = menu.addAction(QStringLiteral("Use Small Size"));
    small->setCheckable(true);
    small->setChecked(_sizeMode == ToolbarSizeMode::Small);
    // Connected after setChecked(), so that opening the menu with small size on does not itself
    // call setSizeMode() and write the defaults.
    QObject::connect(small, &QAction::toggled, _bar,
        [this](bool on) { setSizeMode(on ? ToolbarSizeMode::Small : ToolbarSizeMode::Regular); });
    menu.addSeparator();
    QAction* customize = menu.addAction(QStringLiteral("Customize Toolbar\u2026"));
    QObject::connect(customize, &QAction::triggered, _bar, [this] { runCustomizationPalette(); });
    // exec() returns once the menu is closed, so the menu and its action group can live on the
    // stack.
    menu.exec(_bar->mapToGlobal(position));
}

// Replaces the whole dictionary, so items and both modes are written together whichever of them
// changed. The modes go in as integers, the form setDelegate() reads and checks.
void Toolbar::saveConfiguration() const
{
    if (!_autosaves)
        return;
    QVariantList identifiers;
    for (const QString& identifier : itemIdentifiers())
        identifiers.append(identifier);
    UserDefaults::standardUserDefaults().setObject(
        QVariantMap { { identifiersKey, identifiers }, { sizeModeKey, qint64(_sizeMode) },
            { displayModeKey, qint64(_displayMode) } },
        configurationKey());
}

// The provider is kept rather than its answer, so clicks and validation follow the responder as it
// changes. Without a provider neither does anything with selectors, though a selectable item still
// becomes selected.
void Toolbar::setFirstResponderProvider(std::function<Responder*()> provider)
{
    _firstResponder = std::move(provider);
}

// Runs on each update notice from the window. The responder is asked for once, so one pass checks
// all the items against the same one; actions without a selector keep their state.
void Toolbar::validateVisibleItems()
{
    if (!_firstResponder)
        return;
    Responder* first = _firstResponder();
    for (QAction* action : _actions) {
        if (!ValidatedItem(action).action().isEmpty())
            validateItem(first, action);
    }
}

QAction* Toolbar::actionForItem(qsizetype index) const
{
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
    return index >= 0 && index < qsizetype(_actions.size()) ? _actions[size_t(index)] : nullptr;
}

} // namespace platform
