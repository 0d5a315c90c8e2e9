// The contacts tab follows the settings, card and list notices it observes.
#include "Organizer/Source/contacts/LWContactListColumns.h"
#include "Organizer/Source/contacts/LWContactViewController.h"
#include "Organizer/Source/contacts/LWOrganizerBlockHolderViewController.h"
#include "Organizer/Source/contacts/LWSummaryViewController.h"
#include "Organizer/Source/contacts/tests/EmptiedLibraryTest.h"
#include "Organizer/Source/shell/LWOrganizerWinController.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "Organizer/Source/shell/controls/LWOutlineView.h"
#include "Organizer/Source/shell/controls/LWVerticalSegmentedControl.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewAddressEntity.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewController.h"
#include "frameworks/QKDataModelGUI/LWBlockHolderView.h"
#include "frameworks/QKDataModelGUI/LWBlockHolderViewController.h"
#include "frameworks/QKDataModelGUI/LWBlockLabels.h"
#include "frameworks/QKDataModelGUI/LWBlockView.h"
#include "frameworks/QKDataModelGUI/LWPhoneFormatter.h"
#include "frameworks/QKDataModelGUI/LWTableView.h"
#include "frameworks/RUDazizodazi/StringDrawing.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ipc/DistributedNotificationCenter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMetaObject>
#include <QScopeGuard>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// Starts every test from an emptied local library. The tests then build tabs, post a notice or
// change a setting, and read what the tabs show. Settings are shared by the whole process, so a
// test that changes one puts it back with a scope guard, which also runs when an assertion leaves
// the test early.
class ContactTabNotices : public ::testing::Test {
protected:
    // A failed assertion inside the helper returns from the helper alone; the wrapper makes it end
    // the set-up too.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(contacts_testing::emptyLocalLibrary(library)); }

    // Saves at once, so a tab built afterwards finds the person stored. Everybody is called Berg,
    // which leaves the first name to tell people apart. A phone number goes through the column
    // code and is therefore stored as a number typed in the list would be.
    std::shared_ptr<QKPerson> addPerson(const QString& first, const QString& phone = {})
    {
        auto person = std::make_shared<QKPerson>();
        person->setValue(first, QKFirstNameProperty);
        person->setValue(QStringLiteral("Berg"), QKLastNameProperty);
        if (!phone.isEmpty())
            LWContactListColumns::setValueForColumn(*person, QKPhoneNumbersProperty, phone);
        library->addRecord(person);
        platform::Error error;
        EXPECT_TRUE(library->save(&error));
        return person;
    }

    // The tests read results right after this returns, so they count on the observers running
    // within the call. What an observer puts off to a later turn needs processEvents as well.
    static void post(const QString& name, const void* object = nullptr, const QVariantMap& userInfo = {})
    {
        platform::NotificationCenter::defaultCenter().postNotification(name, object, userInfo);
    }

    QKLibrary* library = nullptr;
};

// Reads what the table would draw, formatting included, and not the stored value. The column is
// looked up by identifier, so its place in the table does not matter.
QVariant listCell(LWContactViewController& tab, const QString& column, int row)
{
    LWTableView* list = tab.listTable();
    return list->displayForCell(list->columnWithIdentifier(column), row).value;
}

TEST_F(ContactTabNotices, ANewListFontReachesTheTables)
{
    LWContactViewController tab;
    LWPreferences& settings = LWPreferences::sharedPreferences();
    const QFont previous = settings.contactListFont();
    const auto restore = qScopeGuard([&] { settings.setContactListFont(previous); });
    QFont font = previous;
    // Doubling the size and adding 4 makes the rows differ from before whatever font was set: 12
    // points become 28.
    font.setPointSizeF(previous.pointSizeF() * 2 + 4);
    settings.setContactListFont(font);
    // A row is as high as the sample text, rounded up, plus 3, so a text 33.2 high gives 37. The
    // huge width keeps the text from wrapping.
    const double expected
        = std::ceil(heightForStringDrawingWithWidth(LWVerticalSegmentedControl::sampleText, font, 1e9)) + 3;
    EXPECT_DOUBLE_EQ(tab.personTable()->rowHeight(), expected);
    EXPECT_DOUBLE_EQ(tab.listTable()->rowHeight(), expected);
}

TEST_F(ContactTabNotices, ThePhoneColumnFormatsWhilePhoneFormattingIsOn)
{
    LWPreferences& settings = LWPreferences::sharedPreferences();
    const bool previous = settings.phoneFormattingEnabled();
    const auto restore = qScopeGuard([&] { settings.setPhoneFormattingEnabled(previous); });
    const QString typed = QStringLiteral("5550100");
    const QString formatted = LWPhoneFormatter(settings.phoneFormats()).stringForObjectValue(typed);
    // If the formats left seven digits as they are, the comparisons below could not tell on from
    // off.
    ASSERT_NE(formatted, typed) << "the settings have a format for seven digits";
    addPerson(QStringLiteral("Ann"), typed);
    // Off before the tab exists, so the first read gives the bare digits and the later change has
    // to reach a table that is already built.
    settings.setPhoneFormattingEnabled(false);
    LWContactViewController tab;
    tab.showListView();
    EXPECT_EQ(listCell(tab, QKPhoneNumbersProperty, 0).toString(), typed);
    settings.setPhoneFormattingEnabled(true);
    EXPECT_EQ(listCell(tab, QKPhoneNumbersProperty, 0).toString(), formatted);
    // Changed while the card view shows: the list is right when it shows again.
    tab.showColumns();
    settings.setPhoneFormattingEnabled(false);
    tab.showListView();
    EXPECT_EQ(listCell(tab, QKPhoneNumbersProperty, 0).toString(), typed);
}

TEST_F(ContactTabNotices, AListReloadAddsFirstThenRemovesOrRebuildsWithoutColumns)
{
    LWContactViewController tab;
    tab.showListView();
    LWTableView* list = tab.listTable();
    // The steps below need this starting point: job title shown, middle name not.
    ASSERT_TRUE(list->tableColumnWithIdentifier(QKJobTitleProperty));
    ASSERT_FALSE(list->tableColumnWithIdentifier(QKMiddleNameProperty));
    const auto has
        = [&](const QString& identifier) { return bool(list->tableColumnWithIdentifier(identifier)); };

    struct Case {
        const char* what;
        QVariantMap userInfo;
        bool middle;
        bool jobTitle;
    };
    const QStringList middle { QKMiddleNameProperty };
    const QStringList jobTitle { QKJobTitleProperty };
    // The steps run in order on one table, each starting from the columns the last one left. The
    // third names the job title in both lists: had the removal run first, the later add would have
    // left the column standing, so its absence shows that adding comes first.
    const Case cases[] = {
        { "adds", { { LWAddColumnsKey, middle } }, true, true },
        { "removes", { { LWRemoveColumnsKey, jobTitle } }, true, false },
        { "adds, then removes", { { LWAddColumnsKey, jobTitle }, { LWRemoveColumnsKey, jobTitle + middle } },
            false, false },
    };
    for (const Case& step : cases) {
        post(LWReloadContactListView, nullptr, step.userInfo);
        EXPECT_EQ(has(QKMiddleNameProperty), step.middle) << step.what;
        EXPECT_EQ(has(QKJobTitleProperty), step.jobTitle) << step.what;
    }
    // Adding and removing columns must not lose the name under which the table keeps its column
    // layout.
    EXPECT_EQ(list->autosaveName(), QStringLiteral("ContactViewListTable"));

    // Without columns named the columns are built anew, the same ones.
    const QVariant columns = tab.listViewColumnIdentifiers();
    // Kept only for comparing addresses; the reload may delete the column, so it must not be
    // followed afterwards.
    platform::TableColumn* first = list->tableColumns().front();
    post(LWReloadContactListView);
    EXPECT_NE(list->tableColumns().front(), first);
    EXPECT_EQ(tab.listViewColumnIdentifiers(), columns);
}

TEST_F(ContactTabNotices, OnlyTheOtherTabsRebuildTheirLists)
{
    LWContactViewController asking;
    LWContactViewController other;
    asking.showListView();
    other.showListView();
    // A rebuild makes new column objects, so a changed first pointer tells that a list was
    // rebuilt.
    platform::TableColumn* askingFirst = asking.listTable()->tableColumns().front();
    platform::TableColumn* otherFirst = other.listTable()->tableColumns().front();
    // The notice goes to all tabs, but the asking tab leaves its own aside and keeps its column
    // objects.
    asking.reloadOtherListViews();
    EXPECT_EQ(asking.listTable()->tableColumns().front(), askingFirst);
    EXPECT_NE(other.listTable()->tableColumns().front(), otherFirst);
    // It still hears the others afterwards.
    other.reloadOtherListViews();
    EXPECT_NE(asking.listTable()->tableColumns().front(), askingFirst);
}

TEST_F(ContactTabNotices, TheSummaryStripComesAndGoesWithItsSettingAndShowsTheEditedPerson)
{
    LWPreferences& settings = LWPreferences::sharedPreferences();
    const bool previous = settings.summaryViewEnabled();
    const auto restore = qScopeGuard([&] { settings.setSummaryViewEnabled(previous); });
    const auto ann = addPerson(QStringLiteral("Ann"));
    // Off before the tab is built, so no strip exists and the change of the setting has to create
    // it.
    settings.setSummaryViewEnabled(false);
    LWContactViewController tab;
    tab.selectPersonWithUniqueID(ann->uniqueId());
    EXPECT_EQ(tab.summaryViewController(), nullptr);
    settings.setSummaryViewEnabled(true);
    ASSERT_NE(tab.summaryViewController(), nullptr);
    // A strip created late has to take up the person already being edited instead of waiting for
    // the next selection.
    EXPECT_EQ(tab.summaryViewController()->representedObject(), tab.editingPerson());
    EXPECT_TRUE(tab.summaryViewController()->nameText()->text().contains(QStringLiteral("Ann")));
}

TEST_F(ContactTabNotices, TheKeyboardLoopIsRebuiltOnALaterTurnWhenTheToolbarChanges)
{
    addPerson(QStringLiteral("Ann"));
    LWContactViewController tab;
    // The loop is empty until its first set-up, which lets the test see when that happens.
    ASSERT_TRUE(tab.keyLoop().isEmpty());
    post(LWResetTabViewOrder);
    EXPECT_TRUE(tab.keyLoop().isEmpty()) << "not inside the notice";
    QCoreApplication::processEvents();
    // Only the two tables at the head are compared, whatever follows them.
    EXPECT_EQ(tab.keyLoop().mid(0, 2),
        (QList<QWidget*> { static_cast<QWidget*>(tab.groupTable()), tab.personTable() }));
}

TEST_F(ContactTabNotices, CardNoticesSetTheBlocksUpForTheirOwnPersonOnly)
{
    const auto ann = addPerson(QStringLiteral("Ann"));
    const auto bo = addPerson(QStringLiteral("Bo"));
    struct Case {
        const QString* name;
        const void* object;
        bool setsUp;
    };
    // The first two notices come without a sender and reach the tab all the same. The pruned
    // notice names its person, and a tab that shows Ann has to ignore the one for Bo.
    const Case cases[] = {
        { &LWReloadBlockHolderView, nullptr, true },
        { &LWBCVAddressEntityDidChangeMultiValueNotification, nullptr, true },
        { &LWPersonWasPrunedNotification, ann.get(), true },
        { &LWPersonWasPrunedNotification, bo.get(), false },
    };
    for (const Case& step : cases) {
        // A fresh tab has set no keyboard loop up yet: the next set-up tells.
        LWContactViewController fresh;
        fresh.selectPersonWithUniqueID(ann->uniqueId());
        // The pruned notice is matched by address, so the tab must be editing this very object and
        // not a second copy of Ann.
        ASSERT_EQ(fresh.editingPerson(), ann);
        ASSERT_TRUE(fresh.keyLoop().isEmpty());
        post(*step.name, step.object);
        // The set-up runs on a later turn. For Bo's notice this also gives an unwanted set-up the
        // chance to show.
        QCoreApplication::processEvents();
        EXPECT_EQ(!fresh.keyLoop().isEmpty(), step.setsUp) << step.name->toStdString();
    }

    LWContactViewController tab;
    tab.selectPersonWithUniqueID(ann->uniqueId());
    // An address block's notice hands its template choice to the card.
    const QList<LWBlockView*> addresses
        = tab.blockHolderView()->blockViewsWithBlockID(LWBlockLabels::AddressBlock);
    ASSERT_FALSE(addresses.isEmpty());
    // The cast gives null when the block holds another kind of content, which the assertion below
    // catches.
    auto* address
        = qobject_cast<LWBlockContentViewAddressEntity*>(addresses.front()->contentViewController());
    ASSERT_NE(address, nullptr);
    for (const bool apply : { false, true }) {
        // The flag has to be set before the notice, because the card takes it over while the
        // notice runs.
        address->setBlockHolderViewControllerShouldApplyAddressTemplateNextTime(apply);
        post(LWBCVAddressEntityDidChangeMultiValueNotification, address);
        EXPECT_EQ(tab.blockHolderViewController()->shouldApplyAddressBlockTemplate(), apply);
    }
}

TEST_F(ContactTabNotices, TheSummaryStripRedrawsWhatTheOwnCardChanged)
{
    LWPreferences& settings = LWPreferences::sharedPreferences();
    const bool previousEnabled = settings.summaryViewEnabled();
    const qint32 previousLayout = settings.defaultSummaryView();
    const auto restore = qScopeGuard([&] {
        settings.setDefaultSummaryView(previousLayout);
        settings.setSummaryViewEnabled(previousEnabled);
    });
    settings.setSummaryViewEnabled(true);
    // The picture checks need a strip with an image view; the assertion below makes sure that this
    // layout has one.
    settings.setDefaultSummaryView(3);
    const auto ann = addPerson(QStringLiteral("Ann"));
    LWContactViewController tab;
    tab.selectPersonWithUniqueID(ann->uniqueId());
    LWSummaryViewController* summary = tab.summaryViewController();
    ASSERT_NE(summary, nullptr);
    ASSERT_NE(summary->personImageView(), nullptr);

    // Another card's notice changes nothing here.
    ann->setValue(QStringLiteral("Annie"), QKFirstNameProperty);
    const QVariantMap firstName { { LWBlockViewPropertyKey, QKFirstNameProperty } };
    // Its address serves as a sender that is no card of this tab; the value is never read.
    int other = 0;
    post(LWBlockViewSummaryPropertyNeedsUpdateNotification, &other, firstName);
    EXPECT_FALSE(summary->nameText()->text().contains(QStringLiteral("Annie")));
    post(LWBlockViewSummaryPropertyNeedsUpdateNotification, tab.blockHolderView(), firstName);
    EXPECT_TRUE(summary->nameText()->text().contains(QStringLiteral("Annie")));
    EXPECT_TRUE(tab.personTable()->displayForCell(0, 0).value.toString().contains(QStringLiteral("Annie")))
        << "the person's row shows the new name";

    // The unusual size of 3 by 2 is the mark by which the new picture is recognised in the strip.
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The person takes the picture as encoded data, so it is written as PNG into memory first.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    ann->setImageData(png);
    post(LWBlockViewSummaryImageNeedsUpdateNotification, &other);
    EXPECT_NE(summary->personImageView()->pixmap().size(), QSize(3, 2));
    post(LWBlockViewSummaryImageNeedsUpdateNotification, tab.blockHolderView());
    EXPECT_EQ(summary->personImageView()->pixmap().size(), QSize(3, 2));
}

TEST_F(ContactTabNotices, NameAndSortOrderChangesOfAnyOrganizerReloadTheTab)
{
    addPerson(QStringLiteral("Ann"));
    // Declared before the tab, so the counters outlive the models whose signals add to them.
    int outlineReloads = 0;
    int personReloads = 0;
    LWContactViewController tab;
    QObject::connect(tab.groupTable()->model(), &QAbstractItemModel::modelReset, [&] { ++outlineReloads; });
    QObject::connect(tab.personTable()->model(), &QAbstractItemModel::modelReset, [&] { ++personReloads; });
    for (const QString* name :
        { &LWPersonDefaultNameOrderingChangedNotification, &LWPersonSortByChangedNotification }) {
        // Back to zero for each notice, so that the reloads of the first cannot pass for those of
        // the second.
        outlineReloads = personReloads = 0;
        // As the session bus delivers it from another process.
        ASSERT_TRUE(QMetaObject::invokeMethod(&platform::DistributedNotificationCenter::defaultCenter(),
            "receive", Q_ARG(QString, *name), Q_ARG(QString, QString()), Q_ARG(QVariantMap, QVariantMap())));
        // One reload is enough and more are accepted; the test does not fix the number.
        EXPECT_GE(outlineReloads, 1) << name->toStdString();
        EXPECT_GE(personReloads, 1) << name->toStdString();
    }
}

} // namespace
