// The URLs block: web addresses, kept as typed but for the scheme that a bare
// host name gets.
#pragma once

#include "frameworks/QKDataModelGUI/LWBlockContentViewMultiValue.h"

class LWBlockContentViewURL : public LWBlockContentViewMultiValue {
    Q_OBJECT
public:
    explicit LWBlockContentViewURL(QObject* parent = nullptr);

protected:
    QVariant valueForTypedText(const QString& typed, bool* ok) const override;
};
