// The e-mail block: the person's addresses.
#include "frameworks/QKDataModelGUI/LWBlockContentViewEmail.h"

#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWBlockLabels.h"

// Ties the inherited rows of labelled entries to the e-mail property and block kind; the base does
// the rest.
LWBlockContentViewEmail::LWBlockContentViewEmail(QObject* parent)
    : LWBlockContentViewMultiValue(LWBlockLabels::EmailBlock, QKEmailAddressesProperty, parent)
{
}
