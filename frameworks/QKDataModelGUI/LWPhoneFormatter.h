// Phone numbers in formats where "#" stands for one digit and every other
// character is literal: a number shows in the first format with as many "#"
// as it has digits, and as typed when none fits or it is in international
// form ("+" and its country code).
#pragma once

#include <QString>
#include <QStringList>

class LWPhoneFormatter {
public:
    LWPhoneFormatter() = default;
    explicit LWPhoneFormatter(QStringList formats, bool enabled = true);

    const QStringList& formats() const { return _formats; }
    void setFormats(const QStringList& formats) { _formats = formats; }
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled) { _enabled = enabled; }

    QString stringForObjectValue(const QString& typed) const;
    // What is stored for a typed number: the text as typed, trimmed.
    static QString objectValueForString(const QString& text) { return text.trimmed(); }

    static int numberOfDigits(const QString& text);
    static int numberOfDigitPlaces(const QString& format);
    // The digits of the text put into the format's "#" places.
    static QString applyFormat(const QString& format, const QString& text);

private:
    QStringList _formats;
    bool _enabled = true;
};
