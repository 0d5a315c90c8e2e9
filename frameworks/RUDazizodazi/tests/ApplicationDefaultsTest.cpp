/*
 * Checks the defaults kept per application by writing values under one identifier and reading them
 * back. The first test stays with the getters, while the second follows a value into the
 * property-list file that synchronizing writes. Both use the same identifier but different keys,
 * so neither relies on the other's values.
 */
#include "frameworks/RUDazizodazi/ApplicationDefaults.h"

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

const QString service = "com.varimel.Chimewell";

TEST(ApplicationDefaults, ReadsBackWhatIsWrittenInEachForm)
{
    setObject(QString("Sosumi"), "Sound", service);
    setBool(false, "LWCalendarAlarmManagerAlarmsEnabled", service);
    setInteger(15, "Minutes", service);
    setCGFloat(0.75, "Volume", service);

    EXPECT_EQ(objectForKey("Sound", service), QVariant(QString("Sosumi")));
    // A stored false has to differ from a missing key, so presence is checked apart from the
    // value.
    EXPECT_TRUE(objectForKey("LWCalendarAlarmManagerAlarmsEnabled", service).isValid());
    EXPECT_FALSE(boolForKey("LWCalendarAlarmManagerAlarmsEnabled", service));
    EXPECT_EQ(integerForKey("Minutes", service), 15);
    EXPECT_DOUBLE_EQ(CGFloatForKey("Volume", service), 0.75);

    removeObjectForKey("Sound", service);
    EXPECT_FALSE(objectForKey("Sound", service).isValid());
    EXPECT_FALSE(objectForKey("Sound", "com.varimel.Other").isValid());
}

TEST(ApplicationDefaults, SynchronizingWritesTheOtherApplicationsFile)
{
    setInteger(42, "Snooze", service);
    platform::Error error;
    ASSERT_TRUE(synchronizeInApplicationID(service, &error)) << error.localizedDescription().toStdString();

    // Reads the file itself, not the getters, so a value that never left memory fails the test.
    const QVariantMap stored =
        platform::propertyListFromFile(userDefaultsInApplicationID(service).filePath()).toMap();
    EXPECT_EQ(stored.value("Snooze").toLongLong(), 42);
    EXPECT_TRUE(userDefaultsInApplicationID(service).filePath().endsWith("/com.varimel.Chimewell.plist"));
    // Compares addresses: the same identifier must lead to the very same object on each call.
    EXPECT_EQ(&userDefaultsInApplicationID(service), &userDefaultsInApplicationID(service));
}

}  // namespace
