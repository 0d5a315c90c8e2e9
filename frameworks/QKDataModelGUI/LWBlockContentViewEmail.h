// The e-mail block: the person's addresses.
#pragma once

#include "frameworks/QKDataModelGUI/LWBlockContentViewMultiValue.h"

class LWBlockContentViewEmail : public LWBlockContentViewMultiValue {
    Q_OBJECT
public:
    explicit LWBlockContentViewEmail(QObject* parent = nullptr);
};
