// A calendar: its events and tasks are records it owns.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

#include "platform/foundation/Error.h"

#include <QDateTime>
#include <QUrl>

class QKDMCalendarGroup;

class QKDMCalendar : public QKRecord {
public:
    enum PublishSubscribeStatus { None = 0, Subscribed = 1, Published = 2 };

    explicit QKDMCalendar(QString uniqueId = {})
        : QKRecord(QStringLiteral("QKDMCalendar"), std::move(uniqueId))
    {
    }

    QString title() const;
    void setTitle(const QString& title);
    // The colour in the suite's colour string form.
    QString color() const;
    void setColor(const QString& color);
    bool isReadOnly() const;
    void setReadOnly(bool readOnly);
    // The colour string itself, as `color`.
    QString colorString() const { return color(); }
    void setColorString(const QString& color) { setColor(color); }
    QString notes() const;
    void setNotes(const QString& notes);
    // Where a subscribed calendar is read from, and the published address.
    QString calendarURL() const;
    void setCalendarURL(const QString& url);
    QString publishSubscribeURL() const;
    void setPublishSubscribeURL(const QString& url);
    bool supportsEvents() const;
    bool supportsTasks() const;
    int publishSubscribeStatus() const;
    void setPublishSubscribeStatus(int status);
    // Seconds between refreshes of a subscribed calendar; for a published one
    // 1 means publish changes automatically and 0 not.
    double publishSubscribeRefreshInterval() const;
    void setPublishSubscribeRefreshInterval(double seconds);
    QDateTime publishSubscribeLastRefreshDate() const;
    void setPublishSubscribeLastRefreshDate(const QDateTime& date);
    // A string-encoding number; 0 when the server names the charset.
    int publishSubscribeEncoding() const;
    void setPublishSubscribeEncoding(int encoding);
    // QKVCalExcludeMask bits.
    int publishSubscribeExcludeMask() const;
    void setPublishSubscribeExcludeMask(int mask);
    QString publishSubscribeTitle() const;
    void setPublishSubscribeTitle(const QString& title);
    bool lastPublishSubscribeOperationWorked() const;
    void setLastPublishSubscribeOperationWorked(bool worked);
    // The validators the server last answered with, sent back on the next transfer.
    QString publishSubscribeETag() const;
    void setPublishSubscribeETag(const QString& tag);
    QString publishSubscribeLastModified() const;
    void setPublishSubscribeLastModified(const QString& date);

    // Whether calendars can be subscribed to or published at the address
    // (http and https with a host); otherwise the error says why.
    static bool supportsSubscribingToURL(const QUrl& url, platform::Error* why = nullptr);
    static bool supportsPublishingToURL(const QUrl& url, platform::Error* why = nullptr);
    // The calendar system its dates are shown and counted in, by identifier
    // ("gregorian", "julian", "islamic-civil", "persian", …); empty for none,
    // when the user's own calendar applies. An identifier that is not a
    // lower-case name of letters, digits and hyphens is refused (false).
    QString NSCalendar() const;
    bool setNSCalendar(const QString& identifier);
    static bool isWellFormedCalendarIdentifier(const QString& identifier);
    // The calendar's own alarm switch; on unless switched off.
    bool alarmsEnabled() const;
    void setAlarmsEnabled(bool enabled);

    // Series only; detached occurrences belong to their series.
    QKRecordList events() const;
    QKRecordList tasks() const;
    void addEvent(const QKRecordRef& event);
    void addTask(const QKRecordRef& task);
    void removeEvent(const QKRecordRef& event);
    void removeTask(const QKRecordRef& task);

    // A new calendar for the components (1 events, 2 tasks, 3 both); null
    // for any other mask.
    static std::shared_ptr<QKDMCalendar> withSupportedCalendarComponentsMask(int mask);
    int supportedCalendarComponentsMask() const;
    void setSupportedCalendarComponentsMask(int mask);
    // The group of the library that holds the calendar, or null.
    std::shared_ptr<QKDMCalendarGroup> group() const;

private:
    QKRecordList childrenOfClass(const QString& className) const;
};

using QKDMCalendarRef = std::shared_ptr<QKDMCalendar>;
