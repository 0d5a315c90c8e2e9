// The organizer window's toolbar: it redraws its view whenever it is shown or
// hidden.
#pragma once

#include "platform/appkit/Toolbar.h"

class LWToolbar : public platform::Toolbar {
public:
    using platform::Toolbar::Toolbar;

    void setVisible(bool visible);
    bool isVisible() const;
};
