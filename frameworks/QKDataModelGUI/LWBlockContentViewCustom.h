// The custom block: labelled free text (birthplace, school, tagline...). The
// entries labelled as keywords are the person's tags, which the tags block
// shows; this block leaves them as they are.
#pragma once

#include "frameworks/QKDataModelGUI/LWBlockContentViewMultiValue.h"

class LWBlockContentViewCustom : public LWBlockContentViewMultiValue {
    Q_OBJECT
public:
    explicit LWBlockContentViewCustom(QObject* parent = nullptr);

    void pruneEmptyValues() override;

protected:
    QKMultiValue storedMultiValue(const QString& property) const override;
    void storeMultiValue(const QString& property, const QKMultiValue& values) override;
};
