// Both ends of the hand-over: the contact orders the contact print window
// writes and the reports of the calendar print window, as Labelora opens them.
#include "Organizer/Source/calendar-exchange/printing/LWCalendarPrintWindowController.h"
#include "Organizer/Source/calendar-exchange/printing/LWContactPrintWindowController.h"
#include "Organizer/Source/calendar-exchange/printing/tests/LabeloraProbe.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "labelora/model/RBCalTask.h"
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

// Builds a person that belongs to no library, which is enough because the people are handed
// straight to the window. An empty first name is stored as given.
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
    // runModal does not return until the dialogue ends, so the click is queued beforehand and
    // delivered once its event loop runs. With the button as context, the click is dropped if the
    // button goes first.
    QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
    window.runModal();
    EXPECT_FALSE(labelora.started.isEmpty());
    // The order is read into a document of its own straight away, so what is returned no longer
    // depends on a later order.
    auto document = std::make_unique<RBDocument>();
    platform::Error error;
    EXPECT_TRUE(document->initWithWorkOrder(labelora.started.last().value(0), &error))
        << error.localizedDescription().toStdString();
    return document;
}

// A document without a contact list gives an empty list of names instead of failing. The names
// keep the order of the document.
QStringList lastNames(const RBDocument& document)
{
    QStringList names;
    for (const auto& person : document.quomContactsPersonArray().value_or(RBDocument::PersonList()))
        names.append(person->valueForProperty(platform::kABLastNameProperty).toString());
    return names;
}

} // namespace

// One order carries a person with an address and a company, so a mix-up between the two records
// would show as well.
TEST(LabeloraReadsOurOrders, EveryNameOnceACompanyAsACompanyAddressesAsParts)
{
    LabeloraProbe labelora;
    const QKPersonRef ada = orderPerson(QStringLiteral("Ada"), QStringLiteral("Lind"));
    // The address goes in under our own keys, "street" and "city", with a work label, and is
    // looked up below under the address book's key for the city.
    QKMultiValue addresses;
    addresses.addValue(QVariantMap { { QStringLiteral("street"), QStringLiteral("1 Main St") },
                           { QStringLiteral("city"), QStringLiteral("Springfield") } },
        QStringLiteral("_$!<Work>!$_"));
    ada->setValue(QVariant::fromValue(addresses), QKAddressesProperty);
    const QKPersonRef acme = orderPerson(QString(), QStringLiteral("Acme"));
    // The organization differs from the last name, "Acme Inc." against "Acme", so the check can
    // tell which field was read.
    acme->setValue(QStringLiteral("Acme Inc."), QKOrganizationProperty);
    acme->setValue(true, QKIsCompanyProperty);

    const auto document = printAndOpen(labelora, { ada, acme });
    ASSERT_TRUE(document->quomContactsPersonArray());
    EXPECT_EQ(lastNames(*document), QStringList({ "Lind", "Acme" }));
    const auto& read = *document->quomContactsPersonArray();
    const qint64 flags = read[1]->valueForProperty(platform::kABPersonFlags).toLongLong();
    // The flags may carry other bits too; the mask leaves only those that say whether to show a
    // person or a company.
    EXPECT_EQ(flags & platform::kABShowAsMask, platform::kABShowAsCompany);
    EXPECT_EQ(
        read[1]->valueForProperty(platform::kABOrganizationProperty).toString(), QStringLiteral("Acme Inc."));
    const auto address
        = read[0]->valueForProperty(platform::kABAddressProperty).value<platform::ABMultiValue>();
    // Stops here unless there is exactly one address, as the next line reads index 0.
    ASSERT_EQ(address.count(), 1);
    EXPECT_EQ(address.valueAtIndex(0).toMap().value(platform::kABAddressCityKey).toString(),
        QStringLiteral("Springfield"));
}

// Two dialogues run one after the other in one process. The second order may not take over names
// from the first, and the first document must still hold its own after the second was written.
TEST(LabeloraReadsOurOrders, TwoOrdersInARowEachHoldTheirOwnNames)
{
    LabeloraProbe labelora;
    const auto first = printAndOpen(labelora, { orderPerson("Ada", "Lind") });
    const auto second = printAndOpen(labelora, { orderPerson("Bea", "Moss"), orderPerson("Cid", "Nash") });
    EXPECT_EQ(lastNames(*first), QStringList({ "Lind" }));
    EXPECT_EQ(lastNames(*second), QStringList({ "Moss", "Nash" }));
    EXPECT_EQ(labelora.started.size(), 2);
}

// The task runs from May 4 to May 8 and the report from May 5 to May 7, so the task reaches beyond
// both ends. It must come out three times, once for each day of the report and not for each day of
// the task.
TEST(LabeloraReadsOurOrders, AThreeDayReportGivesATaskOneCopyForEachDay)
{
    // The calendar window takes no library from its caller, so the task goes into the shared
    // manager's local one. That library outlives the test, hence the removal further down.
    QKLibrary* library = QKLibraryManager::sharedManager().localLibrary();
    ASSERT_TRUE(library);
    platform::Error error;
    // Another test in the same process may have connected it already.
    if (!library->isConnected())
        ASSERT_TRUE(library->connectWithError(&error)) << error.localizedDescription().toStdString();
    auto calendar = std::make_shared<QKDMCalendar>();
    calendar->setTitle(QStringLiteral("Chores"));
    ASSERT_TRUE(library->addRecord(calendar));
    auto task = std::make_shared<QKDMCalendarTask>();
    task->setSummary(QStringLiteral("Paint the fence"));
    task->setStartDate(QDateTime(QDate(2026, 5, 4), QTime(9, 0)));
    task->setDueDate(QDateTime(QDate(2026, 5, 8), QTime(17, 0)));
    // The task is tied to its calendar first and then recorded, so it is saved as part of that
    // calendar.
    calendar->addTask(task);
    ASSERT_TRUE(library->addRecordAndChildren(task));
    ASSERT_TRUE(library->save());

    LabeloraProbe labelora;
    {
        // The inner block ends the window before the calendar it shows is removed.
        LWCalendarPrintWindowController window;
        // The report of the list view: whole days from the start date.
        window.setViewToShow(6);
        // Noon is given on purpose in the middle of a day: the report must still cover May 5 as a
        // whole, and three units then reach to May 7.
        window.setStartDate(QDateTime(QDate(2026, 5, 5), QTime(12, 0)));
        window.setEndUnits(3);
        QPushButton* button = window.continueButton();
        QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
        window.runModal();
    }
    // Removed before the checks on the result, since a failed ASSERT leaves the test at once and
    // would keep the calendar in the shared library.
    library->removeRecord(calendar);
    ASSERT_TRUE(library->save());
    ASSERT_EQ(labelora.started.size(), 1);
    RBDocument document;
    ASSERT_TRUE(document.initWithWorkOrder(labelora.started.last().value(0), &error))
        << error.localizedDescription().toStdString();
    ASSERT_TRUE(document.daymoraTasksArray());
    QList<QDate> days;
    for (const RBCalTaskRef& copy : *document.daymoraTasksArray()) {
        EXPECT_EQ(copy->title(), QStringLiteral("Paint the fence"));
        // The date is taken in local time. Local midnight can fall on the day before in UTC, which
        // would shift each day by one.
        days.append(copy->calendarStartDate().toLocalTime().date());
    }
    EXPECT_EQ(days, QList<QDate>({ QDate(2026, 5, 5), QDate(2026, 5, 6), QDate(2026, 5, 7) }));
}
