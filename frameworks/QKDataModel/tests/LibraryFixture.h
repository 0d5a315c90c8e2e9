// A fresh library file per test, and a second library on the same file that
// stands for another process.
#pragma once

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKNotifications.h"
#include "platform/foundation/NotificationCenter.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QTemporaryDir>

#include <ostream>

#include <gtest/gtest.h>

// googletest finds this overload by argument-dependent lookup, so a failed comparison prints
// quoted text that can be read.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QVariantMap& map, std::ostream* out)
{
    *out << QJsonDocument::fromVariant(map).toJson().toStdString();
}

class LibraryFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        library = open();
        ASSERT_TRUE(library);
    }

    QString path() const { return folder.filePath(QStringLiteral("Library.qkdb")); }

    // Connecting is checked with EXPECT because ASSERT returns without a value and cannot stand in
    // a function that returns one. After a failed connect the caller still gets a non-null
    // library.
    std::unique_ptr<QKLibrary> open()
    {
        auto opened = std::make_unique<QKLibrary>(path(), QStringLiteral("Test"), 7);
        platform::Error error;
        EXPECT_TRUE(opened->connectWithError(&error)) << error.localizedDescription().toStdString();
        return opened;
    }

    // The record is staged, not written: a test must still call save() before another connection
    // can find it.
    template <typename T> std::shared_ptr<T> added(QKLibrary& into)
    {
        auto record = std::make_shared<T>();
        EXPECT_TRUE(into.addRecord(record));
        return record;
    }

    // Declared before the library so that it is destroyed after it: the connection closes first,
    // then the folder with the file goes.
    QTemporaryDir folder;
    std::unique_ptr<QKLibrary> library;
};

// Counts the notifications of one name and keeps the last user info.
class NotificationProbe {
public:
    NotificationProbe(const QString& name, const void* object)
    {
        // The callback captures this, so the probe has to stay at one address while it observes.
        _observer.observe(name, object, [this](const platform::Notification& notification) {
            ++count;
            // Each notification replaces the previous user info, so records() answers for the
            // latest one.
            userInfo = notification.userInfo;
        });
    }
    QKRecordList records(const QString& key) const { return userInfo.value(key).value<QKRecordList>(); }

    int count = 0;
    QVariantMap userInfo;

private:
    platform::ScopedObserver _observer;
};
