// What the merge reads of its surroundings: the clock, time zone and locale,
// the user defaults, the application's bundle (string tables, images), the
// merge-field lists and the address book's default country. The process's
// own by default; tests give their own.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <QVariantList>

#include <functional>

namespace platform {
class Bundle;
class UserDefaults;
} // namespace platform

struct RBMergeFieldLists {
    const QVariantList* recipientFields = nullptr;
    const QVariantList* senderFields = nullptr;
    const QVariantList* miscFields = nullptr;
    const QVariantList* calendarFields = nullptr;
    const QVariantList* customFields = nullptr;
};

struct RBMergeEnvironment {
    std::function<QDateTime()> now;
    QTimeZone timeZone;
    QLocale locale;
    platform::UserDefaults* defaults = nullptr;
    const platform::Bundle* bundle = nullptr;
    RBMergeFieldLists fieldLists;
    // Lower case ("de"); empty when unknown.
    QString defaultCountryCode;

    // The process's clock, time zone, locale, standard defaults, main
    // bundle, the application's field lists and the address book's country.
    static RBMergeEnvironment processEnvironment();

    QDateTime currentDate() const { return now ? now() : QDateTime::currentDateTime(); }
    // The date as the time zone shows it.
    QDateTime local(const QDateTime& date) const { return date.toTimeZone(timeZone); }
    QString localizedString(const QString& key, const QString& table) const;
};
