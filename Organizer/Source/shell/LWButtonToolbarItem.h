// A toolbar item that carries its own control, which its target enables.
#pragma once

#include "platform/appkit/ToolbarItem.h"

#include <functional>

// What answers whether a toolbar item is enabled (the organizer window, the
// application controller); it may change the item's label, image or state.
class LWToolbarItemValidation {
public:
    virtual ~LWToolbarItemValidation() = default;
    virtual bool validateToolbarItem(platform::ToolbarItem& item) = 0;
};

class LWButtonToolbarItem : public platform::ToolbarItem {
public:
    using platform::ToolbarItem::ToolbarItem;
    // Tells the handler that the toolbar let the item go; a control that no
    // toolbar took is deleted with the item.
    ~LWButtonToolbarItem() override;
    void setRemovalHandler(std::function<void()> handler) { _removalHandler = std::move(handler); }

    void setTarget(LWToolbarItemValidation* target) { _target = target; }
    LWToolbarItemValidation* target() const { return _target; }
    // The control takes the target's answer; without a target or a control
    // the item is left as it is.
    virtual void validate();

private:
    LWToolbarItemValidation* _target = nullptr;
    std::function<void()> _removalHandler;
};
