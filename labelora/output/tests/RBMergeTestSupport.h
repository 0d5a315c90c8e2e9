// The merge tests' world: an address book and a calendar store in folders of
// the private home, a design document, the application's field lists and
// string tables, and a fixed clock, time zone and locale.
#pragma once

#include "labelora/output/RBContactServer.h"
#include "labelora/output/RBFieldLists.h"

#include "labelora/model/RBDocument.h"
#include "labelora/model/RBTextArea.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/calendarstore/CalCalendarStore.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "testing/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimeZone>

#include <ctime>

#include <gtest/gtest.h>

#include <memory>

namespace merge_test {

// The bundle is static because environments keep its address, which must stay valid for as long as
// a server uses it.
inline const platform::Bundle& resources()
{
    static const platform::Bundle bundle = platform::Bundle::withPath(QStringLiteral(LABELORA_RESOURCES_DIR));
    return bundle;
}

// A window that counts what the merge asks of it.
class TestServer : public RBContactServer {
public:
    using RBContactServer::RBContactServer;
    // Answers from a plain member, so a test can switch the mode by assigning to _mode without
    // going through a window.
    qint64 mode() const override { return _mode; }
    void setupForDocument() override { ++setups; }
    void refreshPreviewForRecords() override { ++previewRefreshes; }
    QString windowTitle() const override { return title; }
    void setWindowTitle(const QString& text) override { title = text; }

    qint64 _mode = DesignMode;
    int setups = 0;
    int previewRefreshes = 0;
    QString title = QStringLiteral("Untitled");
};

// GoogleTest makes a new fixture for each test, so the folder, document and server start afresh,
// while the field lists and stored defaults are shared and must be reset in SetUp. A test fills
// the folders with writeCard and writeCalendar first and calls server() afterwards, since the
// first call to it sets up the address book and the calendar store.
class MergeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Local dates (the document's range, all-day events) are read in the
        // merge's time zone.
        qputenv("TZ", "Europe/Berlin");
        // The C library keeps the zone it has already worked out, so it must be told to read TZ
        // again.
        tzset();
        ASSERT_TRUE(_folder.isValid());
        QDir(_folder.path()).mkpath("cards");
        QDir(_folder.path()).mkpath("calendars");
        QDir(_folder.path()).mkpath("support");
        // Replaces whatever an earlier test left in the global lists. The support folder must
        // already exist, since loading also writes to it.
        RBLoadFieldLists(resources(), supportFolder());
        defaults.registerDefaults({ { "Print Country", qint64(2) }, { "Contact Sort Field", qint64(0) },
            { "My Person ID", QString() }, { "Display First Name First", true } });
        // Registered values are fallbacks that apply only where nothing is stored, so values
        // stored by an earlier test have to go before they can show through.
        for (const char* key : { "Print Country", "Contact Sort Field", "My Person ID", "My Logo",
                 "My Signature", "ShowCompletedTasks", "DontDrawWorkOrderTasksOnDays" })
            defaults.removeObjectForKey(QString::fromLatin1(key));
        // The calendar order is kept in the calendar store's own settings, which the loop above
        // does not reach.
        platform::CalCalendarStore::settings().removeObjectForKey(platform::CalCalendarOrderKey);
    }

    QString supportFolder() const { return QDir(_folder.path()).filePath("support"); }
    QString cardsFolder() const { return QDir(_folder.path()).filePath("cards"); }
    QString calendarsFolder() const { return QDir(_folder.path()).filePath("calendars"); }

    // A card file of that name holding the vCard lines (3.0, CRLF added).
    void writeCard(const QString& name, const QStringList& lines)
    {
        QByteArray text = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
        for (const QString& line : lines)
            text += line.toUtf8() + "\r\n";
        text += "END:VCARD\r\n";
        testing_support::writeBytes(QDir(cardsFolder()).filePath(name + ".vcf"), text);
    }
    void writeCalendar(const QString& calendar, const QString& name, const QByteArray& body)
    {
        QDir(calendarsFolder()).mkpath(calendar);
        // The body must end its last line with CRLF itself, because END:VCALENDAR follows
        // directly. Unlike in writeCard, the name is used as given, with its extension.
        testing_support::writeBytes(QDir(calendarsFolder()).filePath(calendar + "/" + name),
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + body + "END:VCALENDAR\r\n");
    }

    RBMergeEnvironment environment()
    {
        RBMergeEnvironment environment;
        // Reads the member at each call, so a test that assigns to now moves the clock of a server
        // that already exists.
        environment.now = [this] { return now; };
        environment.timeZone = QTimeZone("Europe/Berlin");
        environment.locale = QLocale("en_US");
        environment.defaults = &defaults;
        environment.bundle = &resources();
        // Addresses and not copies, so later changes to the lists reach the server.
        environment.fieldLists = { &RBFieldsList, &RBMyFieldsList, &RBMiscFieldsList, &RBCalendarFieldsList,
            &RBCustomFieldsList };
        environment.defaultCountryCode = QStringLiteral("de");
        return environment;
    }

    // The server over the folders as they are now, for the document.
    TestServer& server()
    {
        // Built once and then kept. The server is handed bare pointers to the book and the store,
        // so both are made first.
        if (!_server) {
            _book = std::make_unique<platform::ABAddressBook>(cardsFolder());
            _store = std::make_unique<platform::CalCalendarStore>(calendarsFolder());
            _server = std::make_unique<TestServer>(_book.get(), _store.get(), environment());
            _server->setDocument(&document);
        }
        return *_server;
    }
    platform::ABAddressBook& book()
    {
        // Makes sure the book exists, as it is created only together with the server.
        server();
        return *_book;
    }

    // A field record of the lists by its name.
    QVariantMap field(const QString& name)
    {
        const QVariantMap found = server().fieldForFieldName(name, nullptr);
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_FALSE(found.isEmpty()) << name.toStdString();
        return found;
    }
    // The selected contacts' last names.
    QStringList selectedLastNames()
    {
        QStringList names;
        for (const auto& person : server().selectedPeople())
            names.append(person->valueForProperty("Last").toString());
        return names;
    }

    // 14:05:09 in Berlin's winter time is 13:05:09 UTC.
    QDateTime now = QDateTime(QDate(2009, 2, 1), QTime(14, 5, 9), QTimeZone("Europe/Berlin"));
    // A domain of its own, so the merge settings do not mix with the standard defaults.
    platform::UserDefaults defaults { QStringLiteral("com.varimel.Labelora.merge-tests") };
    RBDocument document;

private:
    // Members are destroyed in reverse order: the server goes first, then the store and the book
    // it points to, and last the folder with its files. The clock, defaults and document above are
    // declared earlier still and so outlive the server. Keep this order when adding members.
    QTemporaryDir _folder { QDir::home().filePath(QStringLiteral("merge-XXXXXX")) };
    std::unique_ptr<platform::ABAddressBook> _book;
    std::unique_ptr<platform::CalCalendarStore> _store;
    std::unique_ptr<TestServer> _server;
};

} // namespace merge_test
