// A card we write is read by an independent strict parser (python3-vobject)
// with the values we wrote.
#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Prints one value per line in a fixed order that the expected text below must follow. Line breaks
// inside the note and the street become slashes, so each value stays on its line. With
// validate=True the parser raises an error on a card that breaks its rules, which ends the script
// with a non-zero exit code.
const char* readerScript = R"(
import sys, vobject
card = vobject.readOne(open(sys.argv[1], encoding='utf-8').read(), validate=True)
print(card.version.value)
print(card.n.value.family + '|' + card.n.value.given)
print(card.fn.value)
print(';'.join(card.org.value))
print(card.note.value.replace('\n', '/'))
print(','.join(t.value for t in card.contents['tel']))
adr = card.adr.value
print(adr.street.replace('\n', '/') + '|' + adr.city + '|' + adr.country)
print(len(card.photo.value))
)";

} // namespace

TEST(VCardInterop, WrittenCardPassesAStrictIndependentParser)
{
    // The X's are replaced to give a unique folder, which is removed with its contents when the
    // object goes out of scope.
    QTemporaryDir folder(QDir::home().filePath(QStringLiteral("interop-XXXXXX")));
    ASSERT_TRUE(folder.isValid());
    ABAddressBook book(folder.path());
    const ABPersonRef person = ABPerson::person();
    person->setValue("Zoë", kABFirstNameProperty);
    // A semicolon separates the parts of a vCard name, so this one must be escaped on writing or
    // the parser would split the family name there.
    person->setValue("Ångström; Jr", kABLastNameProperty);
    person->setValue("Öl & Wein, GmbH", kABOrganizationProperty);
    person->setValue(QString("A long note that runs past the fold of seventy-five octets, with ümlauts "
                             "and a line break\nhere."),
        kABNoteProperty);
    ABMultiValue phones;
    phones.addValue("+49 30 1", kABPhoneMobileLabel);
    // A label of the user's own, next to a predefined one: the number must still be read as a
    // plain telephone entry.
    phones.addValue("+49 30 2", "Boat");
    person->setValue(QVariant::fromValue(phones), kABPhoneProperty);
    ABMultiValue addresses;
    addresses.addValue(QVariantMap { { kABAddressStreetKey, "Weg 1\nHof 2" }, { kABAddressCityKey, "Köln" },
                           { kABAddressCountryKey, "Deutschland" }, { kABAddressCountryCodeKey, "de" } },
        kABHomeLabel);
    person->setValue(QVariant::fromValue(addresses), kABAddressProperty);
    // The script prints the length of the decoded photo, so 300 here must come back as 300 and not
    // as the longer length of its encoded text.
    person->setImageData(QByteArray(300, '\x42'));
    ASSERT_TRUE(book.save(person));
    const QStringList files = QDir(folder.path()).entryList({ "*.vcf" }, QDir::Files);
    ASSERT_EQ(files.size(), 1);

    QProcess python;
    python.start("/usr/bin/python3", { "-c", readerScript, QDir(folder.path()).filePath(files.first()) });
    // This is also false when the interpreter cannot be started, so the test stops here before
    // reading an exit code that would mean nothing.
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // The third line is the formatted name, which was never set on the person: it has to be built
    // from the given and family names when the card is written.
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).toStdString(),
        "3.0\n"
        "Ångström; Jr|Zoë\n"
        "Zoë Ångström; Jr\n"
        "Öl & Wein, GmbH\n"
        "A long note that runs past the fold of seventy-five octets, with ümlauts and a line break/here.\n"
        "+49 30 1,+49 30 2\n"
        "Weg 1/Hof 2|Köln|Deutschland\n"
        "300\n");
}
