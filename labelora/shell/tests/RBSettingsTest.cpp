/*
 * Checks the registered defaults, the folders made at start-up, the range check on the stored
 * image quality, the choice of the designs folder and the string tables. Some tests work on
 * process-wide state, the standard user defaults and the folder paths read after
 * RBAppController::initialize, and remove the keys they store. The folder choice is instead tried
 * on scratch folders passed in as arguments, and the string tables are read straight from the
 * resources folder.
 */
#include "labelora/shell/RBSettings.h"

#include "labelora/model/RBDocument.h"
#include "labelora/shell/RBAppController.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <gmock/gmock.h>

namespace {

// Empties and recreates a folder under the temporary location, so folders left by an earlier run
// cannot affect the choice being tested. The path has no slash at the end; callers add their own.
QString scratch(const QString& name)
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::TempLocation) + "/settings-" + name;
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

TEST(RBSettings, EightyThreeKeysRegisteredInMemoryOnly)
{
    const QVariantMap registered = RBRegisteredDefaults("ME-CARD");
    EXPECT_EQ(registered.size(), 83);
    EXPECT_EQ(registered.value("My Person ID"), "ME-CARD");
    EXPECT_EQ(registered.value("Image Quality").toLongLong(), 150);
    EXPECT_EQ(registered.value("Graphics Drawer Open").toLongLong(), -1);
    EXPECT_EQ(registered.value("Layout Sheet Size"), "{704, 432}");
    EXPECT_EQ(registered.value("Standalone Inspector Location"), "{-1, -1}");
    EXPECT_EQ(registered.value("Layout Sheet Selected PaperCode"), "5881");
    EXPECT_EQ(registered.value("Draw Dynamic Guides"), true);
    EXPECT_EQ(registered.value("Recent Layouts Array"), QVariantList());

    RBAppController::initialize();
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    EXPECT_EQ(defaults.integerForKey("Print Quality"), 300);
    // One value is stored explicitly so that the saved file holds something to compare with. The
    // file is then read directly, which is why synchronize has to succeed first.
    defaults.setInteger(7, "Update Frequency");
    ASSERT_TRUE(defaults.synchronize());
    const QByteArray saved = [&] {
        QFile file(defaults.filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // If the file could not be opened, saved is empty and this check fails, so the missing Print
    // Quality below cannot pass unnoticed on an unread file.
    EXPECT_TRUE(saved.contains("Update Frequency"));
    EXPECT_FALSE(saved.contains("Print Quality")) << "registered defaults never reach the disc";
    defaults.removeObjectForKey("Update Frequency");
}

TEST(RBSettings, StartUpMakesTheFoldersOnTheXdgMap)
{
    // Called again so that this test also works when run alone; the folder paths are read only
    // afterwards.
    RBAppController::initialize();
    for (const QString& folder : { RBApplicationSupportPath, RBAutoRecoverFolderPath }) {
        EXPECT_TRUE(folder.endsWith('/')) << folder.toStdString();
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    }
    EXPECT_TRUE(RBAutoRecoverFolderPath.endsWith("/Labelora/Temporary Files/"));
    // The document class reports the folder through its own function, and both have to agree.
    EXPECT_EQ(RBDocument::autoRecoverFolder(), RBAutoRecoverFolderPath);
    EXPECT_TRUE(QFileInfo(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Varimel")
                    .isDir());
    EXPECT_TRUE(RBDesignsFolderPath.endsWith("/Designs3/"));
}

TEST(RBSettings, StoredImageQualityOutsideItsRangeReadsAsTheDefault)
{
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    // The range is 10 to 2400 with both ends included: 10 and 2400 are returned as stored, while
    // 9, 2401 and -5 read as 150. Text that is not a number reads as 150 too.
    const struct {
        QVariant stored;
        qint64 read;
    } cases[]
        = { { 72, 72 }, { 10, 10 }, { 2400, 2400 }, { 9, 150 }, { 2401, 150 }, { -5, 150 }, { "many", 150 } };
    for (const auto& c : cases) {
        defaults.setObject(c.stored, "Image Quality");
        EXPECT_EQ(RBImageQualitySetting(), c.read) << c.stored.toString().toStdString();
    }
    defaults.removeObjectForKey("Image Quality");
}

TEST(RBSettings, DesignsFolderInTheOrderOfTheDomains)
{
    const QString system = scratch("system");
    const QString user = scratch("user");
    const QString resources = scratch("resources");
    // Called anew after each change to the folders, so every result reflects what exists at that
    // moment.
    const auto choose = [&] { return RBChooseDesignsFolder({ system }, user, resources, "Labelora"); };

    // Neither domain has a designs folder yet, so the resources path is returned, even though no
    // Designs3 folder was made there either.
    RBDesignsFolderChoice choice = choose();
    EXPECT_EQ(choice.path, resources + "/Designs3/");
    EXPECT_TRUE(choice.fromResources);

    QDir().mkpath(user + "/Labelora/Designs3");
    QDir().mkpath(system + "/Labelora/Designs3"); // no maker folder there
    // The system folder is passed over although it has designs, and the user's is taken without
    // needing a Varimel folder of its own.
    choice = choose();
    EXPECT_EQ(choice.path, user + "/Labelora/Designs3/");
    EXPECT_FALSE(choice.fromResources);

    // With this folder present the system designs come before the user's, which still exist.
    QDir().mkpath(system + "/Varimel");
    EXPECT_EQ(choose().path, system + "/Labelora/Designs3/");
}

} // namespace

namespace {

TEST(RBSettings, ShippedStringTablesReadWithTheirKeys)
{
    // cleanPath resolves the parent steps and drops a slash at the end, so one is added for the
    // file names below.
    const QString resources = QDir::cleanPath(SUITE_TEST_DATA_DIR "/../../../resources") + "/";
    // The spaces after "Me" belong to both key and value, so reading the table must not trim them.
    const struct {
        const char* table;
        const char* key;
        const char* value;
    } cases[] = {
        { "DialogStrings", "Move Files to Trash", "Move Files to Trash" },
        { "Application Names", "Labelora", "Labelora" },
        { "Miscellaneous", "Home Page URL", "" },
        { "MenuStrings", "Preferences\u2026", "Preferences\u2026" },
        { "Preference Strings", "Me     ", "Me     " },
        { "Localizable", "Unable to launch %@.", "Unable to launch %@." },
    };
    for (const auto& c : cases) {
        QFile file(resources + c.table + ".strings");
        // Stops at the first table that cannot be opened, since the checks below would say nothing
        // about its contents.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.table;
        const platform::StringTable table = platform::StringTable::fromData(file.readAll());
        EXPECT_TRUE(table.contains(c.key)) << c.table << ": " << c.key;
        EXPECT_EQ(table.stringForKey(c.key), QString::fromUtf8(c.value)) << c.table;
    }
}

} // namespace
