/*
 * Checks which contacts and which order type the contact print window hands to Labelora. The
 * fixture builds a small library of three people and a group; a test gives the window its sources,
 * picks a row and a product, and presses a button during the modal run. LabeloraProbe records the
 * launches, and the last order is read back from it.
 */
#include "Organizer/Source/calendar-exchange/printing/LWContactPrintWindowController.h"
#include "Organizer/Source/calendar-exchange/printing/tests/LabeloraProbe.h"
#include "frameworks/QKDataModel/QKGroup.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/appkit/ModalWindow.h"
#include "platform/appkit/RadioMatrix.h"

#include <QAction>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Owns a separate library per test, so records from one test can't appear in another.
class ContactPrintWindow : public testing::Test {
protected:
    void SetUp() override
    {
        library = std::make_unique<QKLibrary>(
            folder.filePath(QStringLiteral("Library.qkdb")), QStringLiteral("Test"), 7);
        platform::Error error;
        ASSERT_TRUE(library->connectWithError(&error)) << error.localizedDescription().toStdString();
        for (const char* name : { "Ada", "Bea", "Cid" }) {
            auto person = std::make_shared<QKPerson>();
            person->setValue(QString::fromUtf8(name), QKFirstNameProperty);
            ASSERT_TRUE(library->addRecord(person));
            people.append(person);
        }
        group = std::make_shared<QKGroup>();
        ASSERT_TRUE(library->addRecord(group));
        // Bea is the sole member, so the group's result differs from both the selection and the
        // whole library.
        group->addMember(people[1]);
        ASSERT_TRUE(library->save());
    }

    // Runs the dialogue, pressing the button once it shows.
    static void run(LWContactPrintWindowController& window, QPushButton* button)
    {
        QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
        window.runModal();
    }

    static QStringList firstNames(const QVariantMap& order)
    {
        QStringList names;
        for (const QVariant& contact : order.value(QStringLiteral("Contacts")).toList())
            names.append(contact.toMap().value(QKFirstNameProperty).toString());
        return names;
    }

    // Declared before the library so that it is destroyed after it; the database file's folder has
    // to outlast the library that uses it.
    QTemporaryDir folder;
    std::unique_ptr<QKLibrary> library;
    QKRecordList people;
    std::shared_ptr<QKGroup> group;
};

} // namespace

TEST_F(ContactPrintWindow, ProductsGiveTheOrderTypeLabelsFirst)
{
    LWContactPrintWindowController window;
    EXPECT_EQ(window.orderType(), 1);
    const qint64 expected[] = { 1, 2, 3, 4, 5, 6 };
    // Toolbar positions count from 0 and order types from 1, so item 3 gives type 4. With nothing
    // selected the type is -1.
    for (int i = 0; i < 6; ++i) {
        window.toolbar()->actionForItem(i)->trigger();
        EXPECT_EQ(window.orderType(), expected[i]);
    }
    window.toolbar()->setSelectedItemIdentifier({});
    EXPECT_EQ(window.orderType(), -1);
    EXPECT_EQ(window.printContactsMatrix()->numberOfRows(), 3);
}

TEST_F(ContactPrintWindow, EachRowTakesItsContacts)
{
    LabeloraProbe labelora;
    struct Case {
        qint64 row;
        int product;
        QStringList names;
    };
    // Row 0 takes the selected contacts, row 1 the group's members and row 2 the whole address
    // book. The loop sets all three sources on each window, so the row alone decides whose names
    // come out.
    const Case cases[] = {
        { 0, 3, { "Ada" } },
        { 1, 5, { "Bea" } },
        { 2, 4, { "Ada", "Bea", "Cid" } },
    };
    for (const Case& c : cases) {
        LWContactPrintWindowController window;
        window.setSelectedContacts({ people[0] });
        window.setSelectedGroup(group);
        window.setSelectedAddressBook(library.get());
        window.printContactsMatrix()->selectCellAtRow(c.row);
        window.toolbar()->actionForItem(c.product)->trigger();
        run(window, window.continueButton());
        EXPECT_FALSE(window.isVisible());
        const QVariantMap order = labelora.lastOrder();
        EXPECT_EQ(order.value("Version").toInt(), 1);
        EXPECT_EQ(order.value("OrderType").toInt(), c.product + 1);
        QStringList names = firstNames(order);
        // Sorted because the order of the contacts isn't part of the check.
        names.sort();
        EXPECT_EQ(names, c.names) << c.row;
    }
    EXPECT_EQ(labelora.started.size(), 3);
}

TEST_F(ContactPrintWindow, AnEmptySelectionIsStillWrittenAndOpenedAndCancelDoesNothing)
{
    // Shared by both windows: the single launch expected after Continue also shows that Cancel
    // added none.
    LabeloraProbe labelora;
    {
        LWContactPrintWindowController window;
        window.setSelectedContacts({ people[0] });
        run(window, window.cancelButton());
        EXPECT_TRUE(labelora.started.isEmpty());
        EXPECT_FALSE(window.isVisible());
    }
    LWContactPrintWindowController window;
    run(window, window.continueButton());
    ASSERT_EQ(labelora.started.size(), 1);
    const QVariantMap order = labelora.lastOrder();
    // The key must be present with an empty list, not left out, when nobody is chosen.
    EXPECT_TRUE(order.contains("Contacts"));
    EXPECT_TRUE(order.value("Contacts").toList().isEmpty());
    // Without a group the members row gives nobody.
    LWContactPrintWindowController noGroup;
    noGroup.printContactsMatrix()->selectCellAtRow(1);
    EXPECT_TRUE(noGroup.chosenContacts().isEmpty());
}
