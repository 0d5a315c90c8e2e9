// Fixtures of the contacts tests: the shared local library, connected and
// emptied of people and of every group but "All Contacts".
#pragma once

#include "frameworks/QKDataModel/QKGroup.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "platform/appkit/Alert.h"
#include "platform/foundation/Error.h"

#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

namespace contacts_testing {

inline void emptyLocalLibrary(QKLibrary*& library)
{
    library = QKLibraryManager::sharedManager().localLibrary();
    platform::Error error;
    if (!library->isConnected())
        ASSERT_TRUE(library->connectWithError(&error)) << error.localizedDescription().toStdString();
    for (const QKRecordRef& person : library->people())
        library->removeRecord(person);
    for (const QKRecordRef& group : library->groups())
        if (qkRecordCast<QKGroup>(group)->groupType() != QKGroup::AllContacts)
            library->removeRecord(group);
    ASSERT_TRUE(library->save(&error)) << error.localizedDescription().toStdString();
}

// The emptied library; every alert is answered with `answer`, its text and
// buttons kept.
class EmptiedLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(emptyLocalLibrary(library));
        _previousResponder = platform::Alert::setResponderForTesting([this](platform::Alert& alert) {
            alerts.append(alert.messageText());
            buttons.append(alert.buttons());
            return answer;
        });
    }
    void TearDown() override { platform::Alert::setResponderForTesting(_previousResponder); }

    QKLibrary* library = nullptr;
    qint64 answer = platform::AlertFirstButtonReturn;
    QStringList alerts;
    QList<QStringList> buttons;

private:
    platform::Alert::Responder _previousResponder;
};

} // namespace contacts_testing
