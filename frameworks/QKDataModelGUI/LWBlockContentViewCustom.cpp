// The custom block: labelled free text (birthplace, school, tagline...).
#include "frameworks/QKDataModelGUI/LWBlockContentViewCustom.h"

#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWBlockLabels.h"

LWBlockContentViewCustom::LWBlockContentViewCustom(QObject* parent)
    : LWBlockContentViewMultiValue(LWBlockLabels::CustomBlock, QKCustomFieldProperty, parent)
{
}
