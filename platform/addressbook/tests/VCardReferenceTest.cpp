// Reference files: each card file in data/vcards is read and mapped onto a
// person (or, for a group card, a group), whose values must equal the
// ".expected" file beside it.
#include "platform/addressbook/ABMultiValue.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/addressbook/VCardPersonMapping.h"
#include "platform/addressbook/VCardReader.h"
#include "testing/TestFiles.h"

#include <QDateTime>
#include <QDir>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Line ends inside a value are written as "\\n", so that one value is one line.
QString text(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date().toString(Qt::ISODate);
    if (value.typeId() == QMetaType::QVariantMap) {
        QStringList fields;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            fields.append(it.key() + "=" + it.value().toString());
        return fields.join(" | ").replace('\n', "\\n");
    }
    return value.toString().replace('\n', "\\n");
}

// A group card: its name and its members' identifiers, in order.
QString describeGroup(const VCard& card)
{
    QStringList lines { "Group: "
        + (card.property("FN") ? vcardUnescape(card.property("FN")->value) : QString()) };
    const QStringList members = vcardGroupMemberIds(card);
    for (int i = 0; i < members.size(); ++i)
        lines.append(QStringLiteral("Member[%1]: %2").arg(i).arg(members[i]));
    return lines.join('\n') + '\n';
}

// One line per value: "Property: value", multi-values as
// "Property[i] label: value" with "*" marking the primary entry.
QString describe(const ABPerson& person)
{
    QStringList lines;
    for (const QString& property : person.propertiesWithValues()) {
        const QVariant value = person.valueForProperty(property);
        if (value.metaType() != QMetaType::fromType<ABMultiValue>()) {
            lines.append(property + ": " + text(value));
            continue;
        }
        const auto multi = value.value<ABMultiValue>();
        for (int i = 0; i < multi.count(); ++i)
            lines.append(QStringLiteral("%1[%2]%3 %4: %5")
                             .arg(property)
                             .arg(i)
                             .arg(multi.identifierAtIndex(i) == multi.primaryIdentifier() ? "*" : "")
                             .arg(multi.labelAtIndex(i), text(multi.valueAtIndex(i))));
    }
    if (!person.imageData().isEmpty())
        lines.append(QStringLiteral("Image: %1 bytes").arg(person.imageData().size()));
    return lines.join('\n') + '\n';
}

} // namespace

TEST(VCardReference, EveryCardReadsAsItsExpectedValues)
{
    const QDir folder(QStringLiteral(SUITE_TEST_DATA_DIR "/vcards"));
    const QStringList cards = folder.entryList({ "*.vcf" }, QDir::Files, QDir::Name);
    ASSERT_FALSE(cards.isEmpty());
    for (const QString& name : cards) {
        SCOPED_TRACE(name.toStdString());
        const auto read = readVCards(testing_support::readBytes(folder.filePath(name)));
        ASSERT_TRUE(read);
        ASSERT_EQ(read->size(), 1);
        const QString expected = QString::fromUtf8(
            testing_support::readBytes(folder.filePath(QFileInfo(name).completeBaseName() + ".expected")));
        const VCard& card = read->first();
        const QString described = isGroupVCard(card) ? describeGroup(card)
                                                     : describe(*personFromVCard(card, vcardUniqueId(card)));
        EXPECT_EQ(described.toStdString(), expected.toStdString());
    }
}
