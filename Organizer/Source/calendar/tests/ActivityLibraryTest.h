// A fixture for the activity classes over a library file of its own: their
// saves ask the counting sync requester, and their alerts are answered with
// the first button and their messages kept.
#pragma once

#include "Organizer/Source/calendar/LWActivityLibrarySaver.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "platform/appkit/Alert.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class ActivityLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        library = openLibrary();
        ASSERT_TRUE(library->isConnected());
        previousRequester
            = LWActivityLibrarySaver::setSyncRequesterForTesting([this](QKLibrary&) { ++syncs; });
        previousResponder = platform::Alert::setResponderForTesting([this](platform::Alert& alert) {
            alerts.append(alert.messageText());
            return qint64(platform::AlertFirstButtonReturn);
        });
    }

    void TearDown() override
    {
        LWActivityLibrarySaver::setSyncRequesterForTesting(previousRequester);
        platform::Alert::setResponderForTesting(previousResponder);
    }

    // The fixture's library file, connected (again).
    std::unique_ptr<QKLibrary> openLibrary(const QString& name = QStringLiteral("Test"))
    {
        auto opened = std::make_unique<QKLibrary>(folder.filePath("Library.qkdb"), name, 7);
        platform::Error error;
        EXPECT_TRUE(opened->connectWithError(&error)) << error.localizedDescription().toStdString();
        return opened;
    }

    QTemporaryDir folder;
    std::unique_ptr<QKLibrary> library;
    int syncs = 0;
    QStringList alerts;
    LWActivityLibrarySaver::SyncRequester previousRequester;
    platform::Alert::Responder previousResponder;
};
