// The dates block: birthday and other dates, typed as year-month-day or in
// the short date form of the locale.
#pragma once

#include "frameworks/QKDataModelGUI/LWBlockContentViewMultiValue.h"

class LWBlockContentViewDates : public LWBlockContentViewMultiValue {
    Q_OBJECT
public:
    explicit LWBlockContentViewDates(QObject* parent = nullptr);

    static QDate dateFromText(const QString& text);

protected:
    QKMultiValue storedMultiValue(const QString& property) const override;
    void storeMultiValue(const QString& property, const QKMultiValue& values) override;
    QString displayText(const QVariant& value) const override;
    QVariant valueForTypedText(const QString& typed, bool* ok) const override;
    bool isEmptyValue(const QVariant& value) const override;
};
