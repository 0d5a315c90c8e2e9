// The organizer's phone block; this build dials nothing, so it is the card's.
#pragma once

#include "frameworks/QKDataModelGUI/LWBlockContentViewPhone.h"

class LWBlockContentViewPhoneOrganizer : public LWBlockContentViewPhone {
    Q_OBJECT
public:
    using LWBlockContentViewPhone::LWBlockContentViewPhone;
};
