// The phone block.
#include "frameworks/QKDataModelGUI/LWBlockContentViewPhone.h"

#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWBlockLabels.h"
#include "frameworks/QKDataModelGUI/LWCardSettings.h"
#include "frameworks/QKDataModelGUI/LWFieldPhoneFormatter.h"

// Gives the multi-value base the phone block kind and property, and formats each number for
// display by the card settings; rows, labels and storing are left to the base.
LWBlockContentViewPhone::LWBlockContentViewPhone(QObject* parent)
    : LWBlockContentViewMultiValue(LWBlockLabels::PhoneBlock, QKPhoneNumbersProperty, parent)
{
}

QString LWBlockContentViewPhone::displayText(const QVariant& value) const
{
    return LWFieldPhoneFormatter(settings()).stringForObjectValue(value.toString());
}
