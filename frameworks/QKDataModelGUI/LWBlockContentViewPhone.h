// The phone block: numbers shown in the card's phone formats, stored as typed.
#pragma once

#include "frameworks/QKDataModelGUI/LWBlockContentViewMultiValue.h"

class LWBlockContentViewPhone : public LWBlockContentViewMultiValue {
    Q_OBJECT
public:
    explicit LWBlockContentViewPhone(QObject* parent = nullptr);

protected:
    QString displayText(const QVariant& value) const override;
};
