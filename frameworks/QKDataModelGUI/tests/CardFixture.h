// A fresh library, and a card on one of its people, offscreen.
#pragma once

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewController.h"
#include "frameworks/QKDataModelGUI/LWBlockHolderView.h"
#include "frameworks/QKDataModelGUI/LWBlockHolderViewController.h"
#include "frameworks/QKDataModelGUI/LWBlockView.h"
#include "frameworks/QKDataModelGUI/LWFrameworkBundle.h"

#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

// The card's settings, as a test gives them.
class TestBlockHolderViewController : public LWBlockHolderViewController {
public:
    using LWBlockHolderViewController::LWBlockHolderViewController;
    // Hands out a copy of testSettings as it stands at the moment of the call, so a test steers
    // the card by changing that field before the step that reads it, as a rule before show().
    LWCardSettings cardSettings() const override { return testSettings; }
    LWCardSettings testSettings;
};

class CardFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before the card and controller are made, so resources they look up resolve against
        // CARD_RESOURCES.
        lwSetFrameworkBundle(platform::Bundle::withPath(QStringLiteral(CARD_RESOURCES)));
        ASSERT_TRUE(folder.isValid());
        library = std::make_unique<QKLibrary>(
            folder.filePath(QStringLiteral("Library.qkdb")), QStringLiteral("Test"), 7);
        platform::Error error;
        // A fatal failure here makes GoogleTest skip the test body.
        ASSERT_TRUE(library->connectWithError(&error));
        card = std::make_unique<LWBlockHolderView>(nullptr, true);
        card->resize(800, 600);
        controller = new TestBlockHolderViewController(card.get());
        controller->testSettings.phoneFormats
            = { QStringLiteral("(###) ###-####"), QStringLiteral("###-####") };
    }

    std::shared_ptr<QKPerson> addedPerson()
    {
        auto person = std::make_shared<QKPerson>();
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The person is added but not saved.
        EXPECT_TRUE(library->addRecord(person));
        return person;
    }

    void show(const std::shared_ptr<QKPerson>& person)
    {
        // Blocks are set up before the record is loaded into them. Fetch block pointers again
        // after each show().
        controller->setupBlockViews();
        card->setLibrary(library.get());
        card->setRecord(person);
        card->loadRecordIntoViews();
    }

    template <typename T> T* block(int blockID, int which = 0)
    {
        const QList<LWBlockView*> views = card->blockViewsWithBlockID(blockID);
        // Null when too few blocks share the ID or the content is of another type; which counts
        // from 0.
        return which < views.size() ? qobject_cast<T*>(views[which]->contentViewController()) : nullptr;
    }

    // Members are destroyed in reverse order: card, then library, then the folder holding its
    // file.
    QTemporaryDir folder;
    std::unique_ptr<QKLibrary> library;
    std::unique_ptr<LWBlockHolderView> card;
    TestBlockHolderViewController* controller = nullptr;
};
