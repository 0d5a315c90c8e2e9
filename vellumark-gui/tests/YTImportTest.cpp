/*
 * Exercises a kit library end to end, checking that the SQLite store, the folders on disk, the
 * alerts and the saved settings agree after imports, rebuilds and deletions. Tests write source
 * packages with makeKit or writeSpec, pass their paths to the controller, then read the result
 * back through kitNames, kitFolders or librarySnapshot. Several of them drop or recreate the
 * shared controller so that the library is opened afresh from what is on disk. Alerts pile up in
 * one shared list, so a test that counts notices has to start from an empty list before the action
 * it measures.
 */
#include "YTLibraryFixture.h"

#include "platform/foundation/FileOperations.h"
#include "platform/store/Connection.h"
#include "platform/workspace/Workspace.h"

#include <QFileInfo>

#include "testing/TestFiles.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Compared with the alert text character for character, so a change of wording has to be made here
// too. The singular form follows the number of kits imported, not the number of paths given: a
// batch of one broken and one good kit still uses it.
const QString BackUpOne
    = QStringLiteral("The kit was successfully imported. WARNING: please back up your original kit file.");
const QString BackUpMany
    = QStringLiteral("The kits were successfully imported. WARNING: please back up your original kit files.");

// "*" and "%" are wildcards in common pattern matching. If the search for an older copy treated an
// identifier as a pattern, importing these kits would replace the five plain ones. An empty
// identifier must match nothing else either, so 5 + 3 gives 8.
TEST_F(YTLibraryTest, KitsWithPatternIdentifiersJoinTheLibraryAndDeleteNothing)
{
    QStringList five;
    for (int i = 1; i <= 5; ++i)
        five.append(makeKit(QStringLiteral("Kit %1").arg(i)));
    importKits(five);
    importKits({ makeKit(QStringLiteral("Star"), QStringLiteral("*")),
        makeKit(QStringLiteral("Percent"), QStringLiteral("%")),
        makeKit(QStringLiteral("Empty"), QStringLiteral("")) });
    EXPECT_EQ(kitNames().size(), 8);
    EXPECT_EQ(kitFolders().size(), 8);
    // Matching counts alone could hide a record that points at the wrong folder, so the filename
    // of each record is resolved on disk.
    for (const auto& kit : controller->allKits())
        EXPECT_TRUE(
            QFileInfo(kitsFolder() + QLatin1Char('/') + kit->string(QStringLiteral("filename"))).isDir());
    // Importing "*" again replaces just that kit.
    importKits({ makeKit(QStringLiteral("Star again"), QStringLiteral("*")) });
    // The count stays at 8 because "Star" leaves as "Star again" arrives, even though the
    // identifier could match all the others as a wildcard.
    EXPECT_EQ(kitNames().size(), 8);
    EXPECT_TRUE(kitNames().contains(QStringLiteral("Star again")));
    EXPECT_FALSE(kitNames().contains(QStringLiteral("Star")));
}

// The folder is named after the package, not the identifier, so the replacement lands under a
// different name. The old folder must be removed explicitly, as nothing overwrites it.
TEST_F(YTLibraryTest, AKitOfTheSameIdentifierReplacesTheOlderOneAndItsFolder)
{
    importKits({ makeKit(QStringLiteral("Autumn"), QStringLiteral("KIT-1")) });
    importKits({ makeKit(QStringLiteral("Autumn Two"), QStringLiteral("KIT-1")) });
    EXPECT_EQ(kitNames(), QStringList { "Autumn Two" });
    EXPECT_EQ(kitFolders(), QStringList { "Autumn Two.vellumark" });
}

TEST_F(YTLibraryTest, AKitReplacedWhileItsRecordIsHeldKeepsTheNewRecord)
{
    importKits({ makeKit(QStringLiteral("Autumn"), QStringLiteral("KIT-1")) });
    // This list keeps the old record referenced while the second import replaces it, so the
    // replacement cannot count on the old object having gone from memory.
    const YTKitList held = controller->allKits();
    ASSERT_EQ(held.size(), 1);
    importKits({ makeKit(QStringLiteral("Autumn Two"), QStringLiteral("KIT-1")) });
    EXPECT_EQ(kitNames(), QStringList { "Autumn Two" });
    EXPECT_EQ(kitFolders(), QStringList { "Autumn Two.vellumark" });
    const YTKitList kits = controller->allKits();
    ASSERT_EQ(kits.size(), 1);
    // Its images are kept with it.
    EXPECT_FALSE(controller->typesInKit(kits.at(0), {}, {}, {}, false).isEmpty());
    // The held object must report its own deletion and must not be reused for the new kit.
    EXPECT_TRUE(held.at(0)->isDeleted());
}

TEST_F(YTLibraryTest, ABatchShowsOnePluralNoticeAndRecordsItsFolders)
{
    const QString first = makeKit(QStringLiteral("Garden"));
    // Garden goes in first so that the batch below mixes two new kits with one replacement. The
    // later count of one alert also relies on this step leaving no notice behind.
    importKits({ first });
    // The same kit again replaces its older copy under the same folder name.
    controller->importVellumarks(
        { makeKit(QStringLiteral("Ocean")), first, makeKit(QStringLiteral("Winter")) });
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.at(0).message, BackUpMany);
    // The setting keeps the order of the batch, joined by "|||", with the replaced Garden in its
    // place. The folder list further down is in name order instead.
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey(LastImportString),
        "Ocean.vellumark|||Garden.vellumark|||Winter.vellumark");
    EXPECT_TRUE(controller->showLastImport());
    EXPECT_EQ(controller->mode(), 1);
    EXPECT_EQ(kitFolders(), (QStringList { "Garden.vellumark", "Ocean.vellumark", "Winter.vellumark" }));

    // Another kit of the same package name is stored under a unique name.
    ASSERT_TRUE(QDir().mkpath(sourceFolder() + QStringLiteral("/other")));
    // A separate parent directory lets two source packages share the name Garden. This one is a
    // different kit, so it must not replace the first.
    importKits({ writeSpec(generatedKitSpec(QStringLiteral("Garden"), QStringLiteral("Bo"), 2, 11),
        QStringLiteral("other/Garden")) });
    // The number goes before the extension, and "Garden 2.vellumark" sorts ahead of
    // "Garden.vellumark" because a space comes before a full stop.
    EXPECT_EQ(kitFolders(),
        (QStringList { "Garden 2.vellumark", "Garden.vellumark", "Ocean.vellumark", "Winter.vellumark" }));

    alerts.clear();
    controller->importVellumarks({ makeKit(QStringLiteral("Birthday")) });
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.at(0).message, BackUpOne);
}

TEST_F(YTLibraryTest, TheClosingNoticeNamesUnreadableKitsAndCountsOnlyImportedOnes)
{
    // The package has the right extension and a contents.xml, so it fails on what the file holds
    // and not on a missing piece.
    const QString bad = sourceFolder() + QStringLiteral("/Broken.vellumark");
    QDir().mkpath(bad);
    testing_support::writeBytes(bad + QStringLiteral("/contents.xml"), "not a property list");
    // A value is planted first so that a batch with no success can be shown to leave the earlier
    // setting alone, neither clearing nor overwriting it.
    platform::UserDefaults::standardUserDefaults().setObject(
        QStringLiteral("Earlier.vellumark"), LastImportString);

    // An empty path and the root directory go through the same batch as the broken kit. All three
    // together must give one alert and create no folder.
    controller->importVellumarks({ bad, QString(), QStringLiteral("/") });
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.at(0).message, "No kit was imported.");
    EXPECT_TRUE(alerts.at(0).informative.contains(QStringLiteral("Broken.vellumark")));
    EXPECT_EQ(
        platform::UserDefaults::standardUserDefaults().stringForKey(LastImportString), "Earlier.vellumark");
    EXPECT_TRUE(kitFolders().isEmpty());

    alerts.clear();
    // One of the two paths succeeds, so the text carries the singular back-up warning inside the
    // failure notice, and the setting names Good alone.
    controller->importVellumarks({ bad, makeKit(QStringLiteral("Good")) });
    // One notice, the failure's, which also says what came in.
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.at(0).message, "Some kits could not be imported.");
    EXPECT_TRUE(alerts.at(0).informative.contains(QStringLiteral("Broken.vellumark")));
    EXPECT_TRUE(alerts.at(0).informative.contains(BackUpOne));
    EXPECT_EQ(
        platform::UserDefaults::standardUserDefaults().stringForKey(LastImportString), "Good.vellumark");
}

// A damaged kit that has a library kit's identifier leaves the library as it was.
struct DamageCase {
    const char* name;
    // Alters a package that has already been written. Only lambdas without captures convert to
    // this pointer type. A failing ASSERT inside one returns from that lambda alone, so the loop
    // still goes on to the import.
    void (*damage)(const QString& package);
};

TEST_F(YTLibraryTest, ADamagedKitLosesNothing)
{
    const QList<DamageCase> cases = {
        { "fifo",
            [](const QString& package) {
                // Opening a named pipe for reading waits until a writer appears, so an import that
                // simply opened each image would hang here. The .png ending means the name alone
                // does not give it away.
                ASSERT_EQ(
                    ::mkfifo(
                        QFile::encodeName(package + QStringLiteral("/Images/pipe.png")).constData(), 0600),
                    0);
            } },
        { "link out",
            [](const QString& package) {
                // The real file has to go first, since QFile::link does not overwrite an existing
                // name. The link then leads to a file outside the package.
                QFile::remove(package + QStringLiteral("/contents.xml"));
                ASSERT_TRUE(
                    QFile::link(QStringLiteral("/etc/hostname"), package + QStringLiteral("/contents.xml")));
            } },
        { "link in images",
            [](const QString& package) {
                // Here the link leads to a whole directory outside the package, which a recursive
                // copy that follows links would pull into the library.
                ASSERT_TRUE(QFile::link(QStringLiteral("/etc"), package + QStringLiteral("/Images/outside")));
            } },
        { "bad contents",
            [](const QString& package) {
                // The text starts like a property list but stops with its tags still open, unlike
                // plain text that is not XML at all.
                testing_support::writeBytes(package + QStringLiteral("/contents.xml"), "<plist><dict><key>");
            } },
    };
    importKits({ makeKit(QStringLiteral("Original"), QStringLiteral("SAME")) });
    // Taken once, before the loop, so harm done by any one case also shows in the later ones. The
    // check for content keeps two empty snapshots from passing as equal.
    const QStringList before = librarySnapshot();
    ASSERT_FALSE(before.isEmpty());
    for (const DamageCase& c : cases) {
        // Sharing the identifier SAME makes each package a would-be replacement for Original. An
        // import that removed the older kit before checking the new one would lose it.
        const QString package
            = makeKit(QStringLiteral("Damaged %1").arg(QString::fromLatin1(c.name)), QStringLiteral("SAME"));
        c.damage(package);
        alerts.clear();
        controller->importVellumarks({ package });
        EXPECT_EQ(librarySnapshot(), before) << c.name;
        ASSERT_EQ(alerts.size(), 1) << c.name;
        // The case name is built into the kit name, as in "Damaged fifo", so finding "Damaged"
        // shows that the notice names the rejected kit.
        EXPECT_TRUE(alerts.at(0).informative.contains(QStringLiteral("Damaged"))) << c.name;
    }
    EXPECT_EQ(kitNames(), QStringList { "Original" });
}

TEST_F(YTLibraryTest, AFailingSaveLeavesTheLibraryAsItWas)
{
    importKits({ makeKit(QStringLiteral("Original"), QStringLiteral("SAME")) });
    const QStringList before = librarySnapshot();
    // The trigger is set on the controller's own database and refuses any insert into Object.
    // RAISE(ABORT) makes the statement fail with the given text, which lets the alert be traced
    // back to this failure.
    ASSERT_TRUE(controller->persistentStoreCoordinator()->connection().execute(
        QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON Object BEGIN SELECT RAISE(ABORT, 'disk full'); END"),
        nullptr));
    controller->importVellumarks({ makeKit(QStringLiteral("Newer"), QStringLiteral("SAME")) });
    // Newer carries Original's identifier, so the failed save has to undo the removal of the older
    // kit as well as the arrival of the new one.
    EXPECT_EQ(librarySnapshot(), before);
    ASSERT_FALSE(alerts.isEmpty());
    EXPECT_TRUE(alerts.at(0).message.contains(QStringLiteral("disk full")));
}

TEST_F(YTLibraryTest, ReimportingAKitFromTheLibraryFolderKeepsIt)
{
    importKits({ makeKit(QStringLiteral("Garden"), QStringLiteral("G")) });
    const QStringList before = kitFolders();
    // Source and stored copy are the same folder. Removing the old folder before copying the new
    // one would destroy the only copy.
    controller->importVellumarks({ kitsFolder() + QStringLiteral("/Garden.vellumark") });
    EXPECT_EQ(kitNames(), QStringList { "Garden" });
    // The kit keeps its folder and the folder its name.
    EXPECT_EQ(kitFolders(), before);
    EXPECT_EQ(kitFolders(), QStringList { "Garden.vellumark" });
    ASSERT_EQ(kitFolders().size(), 1);
    // The name checks would also pass for an emptied folder, so the contents file is looked for as
    // well.
    EXPECT_TRUE(QFileInfo::exists(
        kitsFolder() + QLatin1Char('/') + kitFolders().at(0) + QStringLiteral("/contents.xml")));
}

// Sample images are painted in the palette's own colors, so the color names recorded at import can
// be predicted exactly. The name must be one the lookup knows, because its result is dereferenced.
QColor palette(const QString& name)
{
    return VellumarkImage::colorForColorName(name)->toQColor();
}

TEST_F(YTLibraryTest, RecordsAreFilledAsTheTablesSay)
{
    YTSampleKitSpec spec { QStringLiteral("Harvest"), QStringLiteral("H-1"), VKEmbellishmentKitType,
        VKLetterKitSize, QStringLiteral(""), QStringLiteral("Warm papers."),
        { QStringLiteral("autumn"), QStringLiteral("fall") }, {}, 16, 3 };
    // The rows cover set and unset fields side by side: only the first has secondary colors and a
    // tag, only Cap has a subtype, and only Page has a picture count.
    spec.images = {
        { QStringLiteral("Red paper"), VKPaper, {}, VKPlaid, std::nullopt, { QStringLiteral("leaf") },
            palette(VKRed), { palette(VKBlue), palette(VKWhite) } },
        { QStringLiteral("Blue paper"), VKPaper, {}, VKSolid, std::nullopt, {}, palette(VKBlue), {} },
        { QStringLiteral("Frame"), VKFrame, {}, {}, std::nullopt, {}, palette(VKRed), {} },
        { QStringLiteral("Cap"), VKEmbellishment, VKBottleCap, {}, std::nullopt, {}, palette(VKYellow), {} },
        { QStringLiteral("Page"), VKQuickPage, {}, {}, 3, {}, palette(VKBlack), {} },
    };
    importKits({ writeSpec(spec) });
    const auto kits = controller->allKits();
    ASSERT_EQ(kits.size(), 1);
    const auto& kit = kits.at(0);
    EXPECT_EQ(kit->string("author"), "");
    EXPECT_EQ(kit->string("kitType"), "Embellishments");
    EXPECT_EQ(kit->string("kitSize"), "8.5x11 inches");
    EXPECT_EQ(kit->string("tagString"), "autumn|fall");
    // Kit-level strings gather the values of its images without repeats, in order of first
    // appearance: Paper, Paper, Frame, Embellishment, Quick Page becomes four entries.
    EXPECT_EQ(kit->string("typeString"), "Paper|Frame|Embellishment|Quick Page");
    EXPECT_EQ(kit->string("subtypeString"), "Bottle Cap");
    // Red, Blue, Red, Yellow, Black loses its second Red. The secondary colors come from Red paper
    // alone.
    EXPECT_EQ(kit->string("primaryColorString"), "Red|Blue|Yellow|Black");
    EXPECT_EQ(kit->string("secondaryColorString"), "Blue|White");
    // With the other filters left empty, the kit is the only restriction, so all five images come
    // back.
    const auto objects = controller->objectsMatchingWords({}, kit, {}, {}, {}, {}, {}, false, {}, {}, {});
    ASSERT_EQ(objects.size(), 5);
    QMap<QString, std::shared_ptr<platform::StoredObject>> byName;
    // Keyed by name because the order of the results is not under test. This works only while the
    // names in the spec stay distinct.
    for (const auto& object : objects)
        byName.insert(object->string("name"), object);
    EXPECT_EQ(byName["Red paper"]->string("paperType"), "Plaid");
    EXPECT_EQ(byName["Red paper"]->string("secondaryColorNames"), "Blue|White");
    EXPECT_EQ(byName["Red paper"]->string("tagString"), "leaf");
    EXPECT_FALSE(byName["Red paper"]->string("primaryColorValue").isEmpty());
    // Unset fields do not all look alike: a missing subtype or picture count is null, while an
    // image that is not paper has the paper type "None".
    EXPECT_TRUE(byName["Frame"]->value("subtype").isNull());
    EXPECT_EQ(byName["Frame"]->string("paperType"), "None");
    EXPECT_EQ(byName["Frame"]->string("secondaryColorNames"), "");
    EXPECT_EQ(byName["Cap"]->string("subtype"), "Bottle Cap");
    EXPECT_EQ(byName["Page"]->string("numberOfPictures"), "3");
    EXPECT_TRUE(byName["Cap"]->value("numberOfPictures").isNull());
    // The key path goes from the image through its kit relation, which shows that the two records
    // are linked.
    EXPECT_EQ(byName["Page"]->valueForKeyPath("kit.name").toString(), "Harvest");
}

TEST_F(YTLibraryTest, TheRebuildFollowsTheKitsFolderAndSavesItsRemovals)
{
    importKits({ makeKit(QStringLiteral("Kept")), makeKit(QStringLiteral("Removed")) });
    // The folders are changed after this controller is created but before it is first asked for
    // kits, so a comparison made only in the constructor would miss both changes.
    controller = std::make_unique<YTVellumarkController>();
    ASSERT_TRUE(platform::removeItemAtPath(kitsFolder() + QStringLiteral("/Removed.vellumark")));
    ASSERT_TRUE(writeSampleKit(generatedKitSpec(QStringLiteral("By Hand"), QStringLiteral("Bo"), 2, 9),
        kitsFolder() + QStringLiteral("/By Hand.vellumark")));
    EXPECT_EQ(kitNames(), (QStringList { "By Hand", "Kept" }));

    // Saved: another controller finds the same without rebuilding.
    platform::ObjectContext other(platform::PersistentStore::open(
        controller->managedObjectModel(), controller->libraryPath(), nullptr));
    // A bare context on the same file reads only stored records and knows nothing of the kits
    // folder. The two it finds are Kept and By Hand.
    EXPECT_EQ(other.executeFetchRequest({ QStringLiteral("Kit"), std::nullopt, {} })->size(), 2);
}

TEST_F(YTLibraryTest, AKitsFolderThatCannotBeListedChangesNothing)
{
    importKits({ makeKit(QStringLiteral("Kept")) });
    controller = std::make_unique<YTVellumarkController>();
    const QString moved = YTLibraryPath + QStringLiteral("/Kits moved");
    // With a plain file in its place, the folder cannot be listed. That must not be taken for an
    // empty folder, which would mean dropping Kept from the library.
    ASSERT_TRUE(platform::moveItemNoReplace(kitsFolder(), moved));
    testing_support::writeBytes(kitsFolder(), "not a folder");
    EXPECT_EQ(kitNames(), QStringList { "Kept" });
}

TEST_F(YTLibraryTest, ADamagedStoreIsReplacedAndRebuilt)
{
    importKits({ makeKit(QStringLiteral("One")), makeKit(QStringLiteral("Two")) });
    // The controller is let go before the file is overwritten, so the damage is not made
    // underneath an open store.
    controller.reset();
    // A run of 'z' bytes lacks the SQLite header, so the file cannot be opened as a database at
    // all. The names can then come only from the kit folders.
    testing_support::writeBytes(YTLibraryPath + QStringLiteral("/data"), QByteArray(4096, 'z'));
    controller = std::make_unique<YTVellumarkController>();
    EXPECT_EQ(kitNames(), (QStringList { "One", "Two" }));
    EXPECT_TRUE(alerts.isEmpty());
}

// Damage below the schema page is found when the library opens: the damaged
// file is kept beside the new store, which the kit folders fill again.
TEST_F(YTLibraryTest, DeepDamageIsFoundTheFileKeptAsideAndTheLibraryRebuilt)
{
    importKits({ makeKit(QStringLiteral("One")), makeKit(QStringLiteral("Two")) });
    controller.reset();
    const QString data = YTLibraryPath + QStringLiteral("/data");
    QByteArray damaged = testing_support::readBytes(data);
    // At least three blocks of 4096 bytes are needed, or nothing would lie beyond the two that are
    // left intact.
    ASSERT_GE(damaged.size(), 3 * 4096);
    // The first 8192 bytes stay as they were and the rest is overwritten at the same length. In a
    // file of 20480 bytes, 12288 would change. The header remains valid, so a check of the file's
    // start does not notice.
    damaged.replace(2 * 4096, damaged.size() - 2 * 4096, QByteArray(damaged.size() - 2 * 4096, 'z'));
    testing_support::writeBytes(data, damaged);
    controller = std::make_unique<YTVellumarkController>();
    EXPECT_EQ(kitNames(), (QStringList { "One", "Two" }));
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(testing_support::readBytes(data + QStringLiteral(".damaged")), damaged);
}

// Another program's database in the library's place is named in an alert and
// left byte for byte; the library stays empty rather than taking it over.
TEST_F(YTLibraryTest, AForeignDatabaseIsRefusedUntouched)
{
    controller.reset();
    const QString data = YTLibraryPath + QStringLiteral("/data");
    QFile::remove(data);
    {
        // The inner scope closes this connection before the bytes are read, so the comparison copy
        // holds the finished file.
        platform::Connection foreign;
        ASSERT_TRUE(foreign.open(data, nullptr));
        // The file is a healthy database with a version number of its own, so neither being
        // readable nor having a nonzero user_version makes it a library.
        ASSERT_TRUE(
            foreign.execute(QStringLiteral("CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT);"
                                           "INSERT INTO notes VALUES (1, 'kept'); PRAGMA user_version = 1")));
    }
    const QByteArray before = testing_support::readBytes(data);
    controller = std::make_unique<YTVellumarkController>();
    EXPECT_TRUE(kitNames().isEmpty());
    ASSERT_FALSE(alerts.isEmpty());
    EXPECT_TRUE(alerts.at(0).message.contains(data) || alerts.at(0).informative.contains(data));
    // Releasing the controller first means that anything written on closing would also show up in
    // the comparison.
    controller.reset();
    EXPECT_EQ(testing_support::readBytes(data), before);
    // A leftover write-ahead log would show that the file had been opened for writing in that
    // mode, even with the main file unchanged.
    EXPECT_FALSE(QFile::exists(data + QStringLiteral("-wal")));
}

TEST_F(YTLibraryTest, DeletingMovesFoldersToTheTrashWithANotice)
{
    QStringList paths;
    for (int i = 1; i <= 5; ++i)
        paths.append(makeKit(QStringLiteral("Kit %1").arg(i)));
    importKits(paths);
    controller->deleteVellumarkAction();
    ASSERT_EQ(controller->allKitsArray().size(), 5);
    // Selection goes by position in the list that deleteVellumarkAction prepares, counted from
    // zero, so 1 is Kit 2.
    controller->setKitSelectedForDelete(1, true);
    // Makes the coming alert act as if its suppression box had been ticked, which is what sets
    // DisableDeleteConfirmation below.
    tickSuppression = true;
    controller->deleteSelectedKits();
    EXPECT_EQ(kitNames(), (QStringList { "Kit 1", "Kit 3", "Kit 4", "Kit 5" }));
    EXPECT_TRUE(
        QFileInfo(platform::Workspace::trashFolder() + QStringLiteral("/files/Kit 2.vellumark")).isDir());
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.at(0).message, "The selected kit was deleted.");
    EXPECT_TRUE(alerts.at(0).suppression);
    EXPECT_EQ(controller->mode(), 0);
    EXPECT_TRUE(platform::UserDefaults::standardUserDefaults().boolForKey(DisableDeleteConfirmation));

    // Silenced now; a Trash that cannot take the folders keeps the kits and names them.
    alerts.clear();
    // The Trash keeps its files in "files" and their records in "info". Putting a plain file where
    // "info" belongs stops new records from being written.
    platform::removeItemAtPath(platform::Workspace::trashFolder() + QStringLiteral("/info"));
    testing_support::writeBytes(platform::Workspace::trashFolder() + QStringLiteral("/info"), "blocked");
    controller->deleteVellumarkAction();
    // Kit 2 has gone, so positions 0 and 1 now stand for Kit 1 and Kit 3, the names expected in
    // the notice.
    controller->setKitSelectedForDelete(0, true);
    controller->setKitSelectedForDelete(1, true);
    controller->deleteSelectedKits();
    EXPECT_EQ(kitNames().size(), 4);
    // Suppression silences the confirmation of a successful deletion only. A failure is still
    // reported.
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.at(0).message, "Some kits could not be moved to the Trash and were kept.");
    EXPECT_EQ(alerts.at(0).informative, "Kit 1\nKit 3");
}

TEST_F(YTLibraryTest, DeletingSeveralKitsShowsThePluralNotice)
{
    importKits({ makeKit(QStringLiteral("A")), makeKit(QStringLiteral("B")), makeKit(QStringLiteral("C")) });
    controller->deleteVellumarkAction();
    // Positions 0 and 2 are A and C. Both refer to the list as it stood before deletion, so
    // removing A must not shift the second choice.
    controller->setKitSelectedForDelete(0, true);
    controller->setKitSelectedForDelete(2, true);
    controller->deleteSelectedKits();
    EXPECT_EQ(kitNames(), QStringList { "B" });
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.at(0).message, "The selected kits were deleted.");
    EXPECT_EQ(alerts.at(0).informative, "The kit files have been moved to the Trash.");
}

} // namespace

namespace {

TEST_F(YTLibraryTest, TheSampleKitsImportAsFourKits)
{
    QStringList paths;
    // Each spec is taken by value so that its image size can be lowered for this test without
    // touching the shared samples.
    for (YTSampleKitSpec spec : labeloraSampleKits()) {
        spec.pixelSize = 48;
        paths.append(writeSpec(spec));
    }
    importKits(paths);
    EXPECT_EQ(kitNames(),
        (QStringList { "Labelora Papers", "Rezuder Adezuz", "Tivarel Stamps", "Zivariv Orever" }));
    // Import order again, unlike the sorted names above: Zivariv Orever was imported second but
    // sorts last.
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey(LastImportString),
        "Labelora Papers.vellumark|||Zivariv Orever.vellumark|||Rezuder Adezuz.vellumark|||Tivarel "
        "Stamps.vellumark");
    for (const auto& kit : controller->allKits()) {
        const bool papers = kit->string(QStringLiteral("name")) == QStringLiteral("Labelora Papers");
        EXPECT_EQ(kit->string(QStringLiteral("kitType")), papers ? "Paper" : "Stamps");
        EXPECT_EQ(kit->string(QStringLiteral("typeString")), papers ? "Paper" : "Stamp");
    }
    // A null kit searches the whole library. The word, the type and the paper type must all match,
    // which leaves three images.
    EXPECT_EQ(controller
                  ->objectsMatchingWords({ QStringLiteral("plaid") }, nullptr, {}, QStringLiteral("Paper"),
                      {}, {}, {}, false, {}, QStringLiteral("Plaid"), {})
                  .size(),
        3);
}

} // namespace

namespace {

TEST_F(YTLibraryTest, OtherControllersSeeABatchWholeOrNotAtAll)
{
    importKits({ makeKit(QStringLiteral("Before")) });
    const QStringList batch = { makeKit(QStringLiteral("First")), makeKit(QStringLiteral("Second")),
        makeKit(QStringLiteral("Third")) };
    // The second and third arguments are the position in the batch and its size. Positions 0 and 1
    // of 3 leave the batch open, and position 2 completes it.
    controller->importVellumark(batch.at(0), 0, 3, false);
    controller->importVellumark(batch.at(1), 1, 3, false);
    {
        // Another controller lists and rebuilds meanwhile: it sees the library
        // before the batch and neither drops nor imports anything of it.
        YTVellumarkController other;
        QStringList names;
        for (const auto& kit : other.allKits())
            names.append(kit->string(QStringLiteral("name")));
        EXPECT_EQ(names, QStringList { "Before" });
    }
    controller->importVellumark(batch.at(2), 2, 3, false);
    EXPECT_EQ(kitNames(), (QStringList { "Before", "First", "Second", "Third" }));
    EXPECT_EQ(kitFolders(),
        (QStringList { "Before.vellumark", "First.vellumark", "Second.vellumark", "Third.vellumark" }));
    // A fresh controller finds all four kits, so the finished batch is in the store and not just
    // in the memory of the first controller.
    YTVellumarkController other;
    EXPECT_EQ(other.allKits().size(), 4);
}

TEST_F(YTLibraryTest, ABatchWhoseSaveFailsImportsNothing)
{
    importKits({ makeKit(QStringLiteral("Before")) });
    const QStringList before = librarySnapshot();
    // Only the row named Second is refused, so First gets past the trigger. An unchanged snapshot
    // therefore shows that the batch is undone as a whole.
    ASSERT_TRUE(controller->persistentStoreCoordinator()->connection().execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Kit WHEN NEW.name = 'Second' "
                       "BEGIN SELECT RAISE(ABORT, 'disk full'); END"),
        nullptr));
    alerts.clear();
    controller->importVellumarks({ makeKit(QStringLiteral("First")), makeKit(QStringLiteral("Second")) });
    EXPECT_EQ(librarySnapshot(), before);
    // The save error comes first and the closing notice second. The latter lists First too, since
    // it was lost with the batch although its own row was acceptable.
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_TRUE(alerts.at(0).message.contains(QStringLiteral("disk full")));
    EXPECT_EQ(alerts.at(1).message, "No kit was imported.");
    EXPECT_TRUE(alerts.at(1).informative.contains(QStringLiteral("First.vellumark")));
}

} // namespace
