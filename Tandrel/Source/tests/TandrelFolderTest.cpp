/*
 * Sends a contact from the local database through Tandrel into the address-book folder, and
 * another card from the folder back into the database. Tandrel runs as a process, while the
 * folder's own client may write later, so the test waits for the card before it looks. The folder
 * is read in two ways, with the platform's address book and with python3-vobject, so that the
 * cards are also checked by an independent reader.
 */
#include "Tandrel/Source/tests/TandrelFixture.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "testing/TestFiles.h"

#include <QDir>
#include <QThread>

namespace {

// Asked for anew each time, because the XDG folders change from test to test.
QString folder()
{
    return platform::ABAddressBook::defaultFolder();
}

// The formatted names of every card of the folder, as python3-vobject reads them.
QStringList namesReadByVobject()
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
        { "-c",
            "import sys, glob, vobject\n"
            "for path in sorted(glob.glob(sys.argv[1] + '/*.vcf')):\n"
            "    for card in vobject.readComponents(open(path, encoding='utf-8').read()):\n"
            "        print(card.fn.value)\n",
            folder() });
    python.waitForFinished(30000);
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // The output ends with a line break, which would otherwise leave an empty last name.
    QStringList names = QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // Sorted by name, so the result doesn't depend on what the card files are called.
    names.sort();
    return names;
}

// Opens a new book on each call, which lets waitFor() see cards written since the last look.
QStringList namesInFolder()
{
    platform::ABAddressBook book(folder());
    QStringList names;
    for (const platform::ABPersonRef& person : book.people())
        names.append(person->valueForProperty(platform::kABFirstNameProperty).toString());
    names.sort();
    return names;
}

} // namespace

TEST_F(TandrelTest, ContactsReachTheAddressBookFolderAndComeBackFromIt)
{
    enableContacts();
    // SetUp() turned this client off, so the folder takes part only from here on.
    folderClient()->setEnabled(true, folderClient()->supportedEntityNames());
    addPerson("Ada", "Lovelace", { "+44 1" }, { "ada@example.org" });
    ASSERT_TRUE(database().save());
    // Tandrel runs the folder's client first, then its session; the
    // service then starts the folder's client, which writes the card.
    ASSERT_EQ(runTandrel(), 0);
    ASSERT_TRUE(waitFor([] { return namesInFolder().contains("Ada"); }, 30000));
    platform::ABAddressBook book(folder());
    ASSERT_EQ(book.people().size(), 1u);
    const auto phones
        = book.people().front()->valueForProperty(platform::kABPhoneProperty).value<platform::ABMultiValue>();
    ASSERT_EQ(phones.count(), 1);
    EXPECT_EQ(phones.valueAtIndex(0), "+44 1");
    // addPerson() labels a first number mobile, and that label must survive the way into the card.
    EXPECT_EQ(phones.labelAtIndex(0), platform::kABPhoneMobileLabel);

    // Another program adds a card; the next run brings it to Daymora.
    testing_support::writeBytes(QDir(folder()).filePath("grace.vcf"),
        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:grace-hopper\r\nFN:Grace Hopper\r\nN:Hopper;Grace;;;\r\n"
        "TEL;TYPE=WORK:+1 555 0100\r\nX-OTHER-PROGRAM:kept\r\nEND:VCARD\r\n");
    QThread::msleep(50);
    ASSERT_EQ(runTandrel(), 0);
    const auto grace = personNamed("Grace");
    ASSERT_TRUE(grace);
    EXPECT_EQ(values(*grace, QKPhoneNumbersProperty), QStringList { "+1 555 0100" });
    EXPECT_EQ(people().size(), 2);
    EXPECT_EQ(namesReadByVobject(), (QStringList { "Ada Lovelace", "Grace Hopper" }));

    // An unreadable card is kept, never taken as removed.
    testing_support::writeBytes(
        QDir(folder()).filePath("grace.vcf"), "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Grace");
    // The card now breaks off after FN, with no END:VCARD. If the run took it for a deletion,
    // Grace would vanish from the database.
    ASSERT_EQ(runTandrel(), 0);
    EXPECT_TRUE(personNamed("Grace"));
}
