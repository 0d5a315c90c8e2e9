// The phone formatter of a text field.
#include "frameworks/QKDataModelGUI/LWFieldPhoneFormatter.h"

#include "frameworks/QKDataModelGUI/LWCardSettings.h"

LWFieldPhoneFormatter::LWFieldPhoneFormatter(const LWCardSettings& settings)
    : LWPhoneFormatter(settings.phoneFormats, settings.phoneFormattingEnabled)
{
}
