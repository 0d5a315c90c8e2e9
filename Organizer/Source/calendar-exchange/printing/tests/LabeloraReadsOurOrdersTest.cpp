// Both ends of the hand-over: the contact orders this window writes, as
// Labelora opens them.
#include "Organizer/Source/calendar-exchange/printing/LWContactPrintWindowController.h"
#include "Organizer/Source/calendar-exchange/printing/tests/LabeloraProbe.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "labelora/model/RBDocument.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/addressbook/ABTypedefs.h"
#include "platform/appkit/ModalWindow.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QKPersonRef orderPerson(const QString& first, const QString& last)
{
    auto person = std::make_shared<QKPerson>();
    person->setValue(first, QKFirstNameProperty);
    person->setValue(last, QKLastNameProperty);
    return person;
}

// Runs a contact dialogue for the people and opens the order it wrote as Labelora does.
std::unique_ptr<RBDocument> printAndOpen(LabeloraProbe& labelora, const QKRecordList& people)
{
    LWContactPrintWindowController window;
    window.setSelectedContacts(people);
    QPushButton* button = window.continueButton();
    QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
    window.runModal();
    EXPECT_FALSE(labelora.started.isEmpty());
    auto document = std::make_unique<RBDocument>();
    platform::Error error;
    EXPECT_TRUE(document->initWithWorkOrder(labelora.started.last().value(0), &error))
        << error.localizedDescription().toStdString();
    return document;
}

QStringList lastNames(const RBDocument& document)
{
    QStringList names;
    for (const auto& person : document.quomContactsPersonArray().value_or(RBDocument::PersonList()))
        names.append(person->valueForProperty(platform::kABLastNameProperty).toString());
    return names;
}

} // namespace

TEST(LabeloraReadsOurOrders, EveryNameOnceACompanyAsACompanyAddressesAsParts)
{
    LabeloraProbe labelora;
    const QKPersonRef ada = orderPerson(QStringLiteral("Ada"), QStringLiteral("Lind"));
    QKMultiValue addresses;
    addresses.addValue(QVariantMap { { QStringLiteral("street"), QStringLiteral("1 Main St") },
                           { QStringLiteral("city"), QStringLiteral("Springfield") } },
        QStringLiteral("_$!<Work>!$_"));
    ada->setValue(QVariant::fromValue(addresses), QKAddressesProperty);
    const QKPersonRef acme = orderPerson(QString(), QStringLiteral("Acme"));
    acme->setValue(QStringLiteral("Acme Inc."), QKOrganizationProperty);
    acme->setValue(true, QKIsCompanyProperty);

    const auto document = printAndOpen(labelora, { ada, acme });
    ASSERT_TRUE(document->quomContactsPersonArray());
    EXPECT_EQ(lastNames(*document), QStringList({ "Lind", "Acme" }));
    const auto& read = *document->quomContactsPersonArray();
    const qint64 flags = read[1]->valueForProperty(platform::kABPersonFlags).toLongLong();
    EXPECT_EQ(flags & platform::kABShowAsMask, platform::kABShowAsCompany);
    EXPECT_EQ(
        read[1]->valueForProperty(platform::kABOrganizationProperty).toString(), QStringLiteral("Acme Inc."));
    const auto address
        = read[0]->valueForProperty(platform::kABAddressProperty).value<platform::ABMultiValue>();
    ASSERT_EQ(address.count(), 1);
    EXPECT_EQ(address.valueAtIndex(0).toMap().value(platform::kABAddressCityKey).toString(),
        QStringLiteral("Springfield"));
}

TEST(LabeloraReadsOurOrders, TwoOrdersInARowEachHoldTheirOwnNames)
{
    LabeloraProbe labelora;
    const auto first = printAndOpen(labelora, { orderPerson("Ada", "Lind") });
    const auto second = printAndOpen(labelora, { orderPerson("Bea", "Moss"), orderPerson("Cid", "Nash") });
    EXPECT_EQ(lastNames(*first), QStringList({ "Lind" }));
    EXPECT_EQ(lastNames(*second), QStringList({ "Moss", "Nash" }));
    EXPECT_EQ(labelora.started.size(), 2);
}
