/*
 * Checks a group of unrelated helpers: the log message for a missing implementation, the count of
 * running processes, the value behind a selected menu item, and writing a dictionary as a property
 * list. The tests use the real process table and a temporary folder, and read back what was
 * written instead of trusting the return value alone.
 */
#include "frameworks/RUDazizodazi/ObjectExtras.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(ObjectExtras, MissingImplementationIsLoggedAsAnError)
{
    QStringList messages;
    const platform::LogHandler previous =
        platform::setLogHandler([&](platform::LogLevel, const QString& text) { messages << text; });
    requestConcreteImplementationForSelector("QKCalendarPrintView", "calendar");
    // Put back before the first ASSERT, which may leave the test early; the handler refers to the
    // local list and must not outlive it.
    platform::setLogHandler(previous);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Error:"));
    EXPECT_TRUE(messages[0].contains("QKCalendarPrintView"));
    EXPECT_TRUE(messages[0].contains("calendar"));
}

TEST(ObjectExtras, CountsTheCallerAmongRunningProcesses)
{
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // At least one, not exactly one: the same user may be running further copies of the test
    // program.
    EXPECT_GE(numberOfRunningProcessesWithName(name, getuid()), 1);
    EXPECT_EQ(numberOfRunningProcessesWithName("no-such-process-name", getuid()), 0);
}

TEST(ObjectExtras, RepresentedObjectOfTheSelectedItem)
{
    PopUpItems items{{QString("gregorian"), QString("hebrew")}, 1};
    EXPECT_EQ(representedObjectOfSelectedItem(items), QVariant(QString("hebrew")));
    // -1 means no selection and 2 is one past the last of the two items; both give an invalid
    // QVariant.
    for (const qsizetype index : {-1, 2}) {
        items.selectedIndex = index;
        EXPECT_FALSE(representedObjectOfSelectedItem(items).isValid()) << index;
    }

    // A plain type with these two members is enough, so the helper can be tested without making a
    // widget.
    struct ComboBox {
        int currentIndex() const { return 0; }
        QVariant itemData(int index) const { return index == 0 ? QVariant(7) : QVariant(); }
    };
    EXPECT_EQ(representedObjectOfSelectedItem(ComboBox()), QVariant(7));
}

TEST(ObjectExtras, WritesDictionariesAsXmlPropertyLists)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("order.plist");
    const QVariantMap order = {{"Version", 1}, {"OrderType", 2}, {"Contacts", QVariantList{QString("a")}}};
    platform::Error error;
    ASSERT_TRUE(writeToURL(order, path, &error)) << error.localizedDescription().toStdString();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    EXPECT_TRUE(data.contains("<plist"));
    // Starts as a format the file does not have, so the check for XML passes only if the reader
    // sets it.
    platform::PropertyListFormat format = platform::PropertyListFormat::OpenStep;
    const QVariantMap back = platform::propertyListFromData(data, &format).toMap();
    EXPECT_EQ(format, platform::PropertyListFormat::XML);
    EXPECT_EQ(back.value("OrderType").toInt(), 2);
    EXPECT_EQ(back.value("Contacts").toList(), QVariantList{QString("a")});

    // The folder "missing" does not exist and is not created for the caller, so the write fails
    // and fills in the error.
    EXPECT_FALSE(writeToURL(order, folder.filePath("missing/order.plist"), &error));
    EXPECT_FALSE(error.isNull());
}

}  // namespace
