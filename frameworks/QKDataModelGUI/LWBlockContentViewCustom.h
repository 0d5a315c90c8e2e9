// The custom block: labelled free text (birthplace, school, tagline...).
#pragma once

#include "frameworks/QKDataModelGUI/LWBlockContentViewMultiValue.h"

class LWBlockContentViewCustom : public LWBlockContentViewMultiValue {
    Q_OBJECT
public:
    explicit LWBlockContentViewCustom(QObject* parent = nullptr);
};
