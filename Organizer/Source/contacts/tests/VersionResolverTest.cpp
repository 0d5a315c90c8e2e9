/*
 * Checks that a conflict over an edited contact is put to the user as an alert, and that the
 * answer decides whether a review window opens. The fixture stores a contact as Ann Lee and keeps
 * a copy renamed to Anne, which the tests hand to the resolver as the local version. The expected
 * alert and the answer to it pass through members the fixture inherits, so a test sets the answer
 * before it calls the resolver.
 */
#include "Organizer/Source/contacts/LWConflictResolutionWindowController.h"
#include "Organizer/Source/contacts/LWGraphicalContactVersionResolver.h"
#include "Organizer/Source/contacts/tests/EmptiedLibraryTest.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/appkit/Alert.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace {

class VersionResolver : public contacts_testing::EmptiedLibraryTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(EmptiedLibraryTest::SetUp());
        stored = std::make_shared<QKPerson>();
        stored->setValue(QStringLiteral("Ann"), QKFirstNameProperty);
        stored->setValue(QStringLiteral("Lee"), QKLastNameProperty);
        library->addRecord(stored);
        ASSERT_TRUE(library->save());
        // The rename goes to the copy after the save, so the library still says Ann while the
        // local version says Anne. That one difference is what the tests look for afterwards.
        local = qkRecordCast<QKPerson>(stored->copy());
        local->setValue(QStringLiteral("Anne"), QKFirstNameProperty);
    }

    QKPersonRef stored;
    QKPersonRef local;
};

} // namespace

TEST_F(VersionResolver, ReviewComparesTheStoredVersionWithTheLocalOne)
{
    LWGraphicalContactVersionResolver resolver;
    QPointer<LWConflictResolutionWindowController> review = resolver.resolveVersionProblemWithPerson(local);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0],
        QString::fromUtf8("There is a conflict between your version and the database\u2019s version of the "
                          "contact named \u201C%1\u201D.")
            .arg(local->fullName()));
    EXPECT_EQ(buttons.last(), (QStringList { QString::fromUtf8("Review Changes\u2026"), "Discard Changes" }));
    ASSERT_TRUE(review);
    EXPECT_TRUE(review->isVisible());

    // Taking the new version stores the local values.
    review->setOption(LWConflictResolutionWindowController::UseNew);
    review->okClicked();
    EXPECT_EQ(qkRecordCast<QKPerson>(library->recordWithUniqueId(stored->uniqueId()))
                  ->valueForProperty(QKFirstNameProperty)
                  .toString(),
        "Anne");
    // If the window has already gone, the QPointer yields null and the delete does nothing.
    delete review.data();
}

TEST_F(VersionResolver, DiscardOrAContactNoLongerStoredOpensNoReview)
{
    LWGraphicalContactVersionResolver resolver;
    answer = platform::AlertSecondButtonReturn;
    EXPECT_FALSE(resolver.resolveVersionProblemWithPerson(local));
    EXPECT_EQ(qkRecordCast<QKPerson>(library->recordWithUniqueId(stored->uniqueId()))
                  ->valueForProperty(QKFirstNameProperty)
                  .toString(),
        "Ann")
        << "discarding changes nothing stored";

    answer = platform::AlertFirstButtonReturn;
    // With the stored record gone, even the answer that opened the review in the other test must
    // yield no window.
    library->removeRecord(stored);
    ASSERT_TRUE(library->save());
    EXPECT_FALSE(resolver.resolveVersionProblemWithPerson(local));
    EXPECT_EQ(alerts.size(), 2);
}
