// The URLs block.
#include "frameworks/QKDataModelGUI/LWBlockContentViewURL.h"

#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWBlockLabels.h"
#include "frameworks/QKDataModelGUI/LWURLFormatter.h"

// Sets up a multi-value block on the URLs property and passes typed text through the URL
// formatter.
LWBlockContentViewURL::LWBlockContentViewURL(QObject* parent)
    : LWBlockContentViewMultiValue(LWBlockLabels::URLBlock, QKURLsProperty, parent)
{
}

QVariant LWBlockContentViewURL::valueForTypedText(const QString& typed, bool* ok) const
{
    *ok = true;
    // No text is rejected here: ok is true whatever the formatter returns.
    return LWURLFormatter::objectValueForString(typed);
}
