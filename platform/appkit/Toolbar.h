// A toolbar over QToolBar whose items its delegate makes by identifier. The
// identifiers shown come from the configuration autosaved in the user
// defaults under the toolbar's identifier (so toolbars of one identifier share
// it), else from the delegate's defaults. Items send their actions along the
// responder chain and are validated once per pass of the event loop.
#pragma once

#include "platform/appkit/Responder.h"
#include "platform/appkit/ToolbarItem.h"
#include "platform/foundation/NotificationCenter.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QToolBar;
class QWidget;

namespace platform {

class Toolbar;

class ToolbarDelegate {
public:
    virtual ~ToolbarDelegate() = default;
    virtual QStringList toolbarAllowedItemIdentifiers(Toolbar* toolbar) = 0;
    virtual QStringList toolbarDefaultItemIdentifiers(Toolbar* toolbar) = 0;
    // Null when the identifier names no item.
    virtual std::unique_ptr<ToolbarItem> itemForItemIdentifier(
        Toolbar* toolbar, const QString& identifier, bool willBeInserted)
        = 0;
    // Items that stay selected once clicked, one at a time; none by default.
    virtual QStringList toolbarSelectableItemIdentifiers(Toolbar* toolbar) { return {}; }
    // Items built when a saved configuration names them, though the palette
    // does not offer them; none by default.
    virtual QStringList toolbarUnofferedItemIdentifiers(Toolbar* toolbar) { return {}; }
};

enum class ToolbarSizeMode : qint64 { Default = 0, Regular = 1, Small = 2 };
enum class ToolbarDisplayMode : qint64 { Default = 0, IconAndLabel = 1, IconOnly = 2, LabelOnly = 3 };

class ToolbarCustomizationPalette;

class Toolbar {
public:
    // The QToolBar belongs to the window.
    Toolbar(const QString& identifier, QWidget* window);
    ~Toolbar();
    Toolbar(const Toolbar&) = delete;
    Toolbar& operator=(const Toolbar&) = delete;

    const QString& identifier() const { return _identifier; }
    QToolBar* qToolBar() const { return _bar; }

    // Must be set before the delegate, which builds the items.
    void setAutosavesConfiguration(bool autosaves) { _autosaves = autosaves; }
    bool autosavesConfiguration() const { return _autosaves; }
    void setDelegate(ToolbarDelegate* delegate);

    const std::vector<std::unique_ptr<ToolbarItem>>& items() const { return _items; }
    QStringList itemIdentifiers() const;
    // Shows these items (those allowed) and saves the configuration.
    void setItemIdentifiers(const QStringList& identifiers);

    ToolbarSizeMode sizeMode() const { return _sizeMode; }
    void setSizeMode(ToolbarSizeMode mode);
    ToolbarDisplayMode displayMode() const { return _displayMode; }
    void setDisplayMode(ToolbarDisplayMode mode);

    // With customisation on, the bar has a context menu (shown mode, size,
    // the palette); off by default. The customise item opens the palette.
    void setAllowsUserCustomization(bool allows) { _allowsCustomization = allows; }
    bool allowsUserCustomization() const { return _allowsCustomization; }
    // Opens the palette window-modal on the bar's window, once at a time.
    void runCustomizationPalette();
    ToolbarCustomizationPalette* customizationPalette() const;
    ToolbarDelegate* delegate() const { return _delegate; }
    // The items the delegate makes for the palette and default set; empty without a delegate.
    QStringList offeredItemIdentifiers() const;
    QStringList defaultItemIdentifiers() const;

    // The responder chain of the window at the moment an item is used or validated.
    void setFirstResponderProvider(std::function<Responder*()> provider);
    void validateVisibleItems();
    // The Qt action of the item at that index.
    QAction* actionForItem(qsizetype index) const;

    // The selected one of the selectable items, empty for none. Selecting by
    // code sends no action; an identifier not shown or not selectable clears
    // the selection.
    QString selectedItemIdentifier() const;
    void setSelectedItemIdentifier(const QString& identifier);

    // "NSToolbar Configuration <identifier>"
    QString configurationKey() const;

private:
    QStringList savedIdentifiers() const;
    void build(const QStringList& identifiers);
    void saveConfiguration() const;
    void applySizeMode();
    void applyDisplayMode();
    void showContextMenu(const QPoint& position);

    QString _identifier;
    QToolBar* _bar;
    ToolbarDelegate* _delegate = nullptr;
    bool _autosaves = false;
    ToolbarSizeMode _sizeMode = ToolbarSizeMode::Default;
    ToolbarDisplayMode _displayMode = ToolbarDisplayMode::Default;
    bool _allowsCustomization = false;
    QPointer<ToolbarCustomizationPalette> _palette;
    std::vector<std::unique_ptr<ToolbarItem>> _items;
    std::vector<QAction*> _actions;
    QStringList _selectable;
    std::function<Responder*()> _firstResponder;
    ScopedObserver _updates;
};

} // namespace platform
