/*
 * Checks how card-stock property lists become maker lists, popup menus, table rows and search
 * results. The folder tests write small files into a temporary directory and read them back with
 * buildManufacturerArrays or buildLabelsProjectArray. The resulting maker lists then go to both
 * the menu builder and the index lookups, so titles and indexes must agree. The row tests need no
 * folder and pass card maps straight to the functions.
 */
#include "labelora/shell/RBCardStockCatalog.h"

#include "labelora/shell/RBLabelLayoutRecord.h"
#include "labelora/shell/RBProjectTypes.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace {

using rbcardstock::buildManufacturerArrays;

// Lengths are text, and they come back unchanged in the row texts, as in "2.625x1".
QVariantMap card(const QString& code, const QString& paperSize = "Letter")
{
    return { { "paperCode", code }, { "description", "Labels" }, { "paperSize", paperSize },
        { "labelWidth", "2.625" }, { "labelHeight", "1" } };
}

class CardStockFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The handler captures this fixture, so TearDown has to put the previous one back before
        // _log is destroyed.
        _previous = platform::setLogHandler([this](platform::LogLevel, const QString& t) { _log.append(t); });
    }
    void TearDown() override { platform::setLogHandler(_previous); }

    // buildManufacturerArrays is given its folder with a closing slash, while
    // buildLabelsProjectArray gets the plain path.
    QString folder() const { return _dir.path() + "/"; }
    void write(const QString& name, const QVariantList& cards)
    {
        // A failed ASSERT in a helper leaves only the helper, so the test itself would run on
        // without the file.
        ASSERT_TRUE(
            platform::writePropertyListToFile(cards, _dir.filePath(name), platform::PropertyListFormat::XML));
    }

    QTemporaryDir _dir;
    QStringList _log;
    platform::LogHandler _previous;
};

QStringList names(const QList<RBManufacturerEntry>& list)
{
    QStringList n;
    for (const RBManufacturerEntry& e : list)
        n.append(e.paperManufacturer);
    return n;
}

// Separators keep their place as "---", so a position in this list is also the menu index.
QStringList titles(const QList<RBMenuItem>& items)
{
    QStringList t;
    for (const RBMenuItem& i : items)
        t.append(i.separator ? "---" : i.title);
    return t;
}

TEST_F(CardStockFolder, SplitsMakersByPaperSystemAndMarksTheFirstOfEach)
{
    write("X-Letter.plist", { card("5160") });
    write("X-A4.plist", { card("L7160", "A4") });
    // The name has no paper suffix, yet the maker with this A4 card is expected among the metric
    // ones.
    write("Y.plist", { card("Y1", "A4") });
    write("Encre.com-A4.plist", { card("E1", "A4") });
    // Custom.plist and notes.txt must appear in neither list and must not be logged either, since
    // the log is expected to hold one line.
    write("Custom.plist", { card("mine") });
    write("notes.txt", {});
    // Opening for writing creates an empty file, which is no property list, and the temporary
    // QFile closes it at the end of the statement.
    QFile(_dir.filePath("Broken.plist")).open(QIODevice::WriteOnly);

    const RBManufacturerLists lists = buildManufacturerArrays(folder(), false);
    EXPECT_EQ(names(lists.us), QStringList({ "X (US)" }));
    EXPECT_EQ(names(lists.a4), QStringList({ "Encre.com (Metric)", "X", "Y" }));
    EXPECT_EQ(titles(rbcardstock::manufacturerPopupItems(lists, false)),
        QStringList({ "X (US)", "---", "Encre.com (Metric)", "X", "Y" }));
    ASSERT_EQ(_log.size(), 1);
    EXPECT_THAT(_log[0].toStdString(), ::testing::HasSubstr("Broken.plist"));

    // Menu indexes: the separator and past the end choose nothing.
    EXPECT_EQ(rbcardstock::manufacturerAtIndex(lists, 0)->cards.value(0).toMap().value("paperCode"), "5160");
    // The menu runs 0 "X (US)", 1 separator, 2 to 4 the metric makers, so 5 is the first index
    // past the end.
    EXPECT_FALSE(rbcardstock::manufacturerAtIndex(lists, 1));
    EXPECT_EQ(rbcardstock::manufacturerAtIndex(lists, 3)->paperManufacturer, "X");
    EXPECT_FALSE(rbcardstock::manufacturerAtIndex(lists, 5));
    EXPECT_FALSE(rbcardstock::manufacturerAtIndex(lists, -1));
}

TEST_F(CardStockFolder, DiscMakersKeepTheirFileNamesWithTheLastGenericFirst)
{
    write("A-Letter.plist", { card("1") });
    write("Generic1.plist", { card("2") });
    write("Generic2.plist", { card("3") });
    write("Z-Letter.plist", { card("4") });
    const RBManufacturerLists lists = buildManufacturerArrays(folder(), true);
    // Four files give three makers: Generic2 takes the place of Generic1 and goes to the front,
    // and the paper suffix stays in the names.
    EXPECT_EQ(names(lists.us), QStringList({ "Generic2", "A-Letter", "Z-Letter" }));
    EXPECT_TRUE(lists.a4.isEmpty());
    EXPECT_EQ(titles(rbcardstock::manufacturerPopupItems(lists, true)),
        QStringList({ "All", "---", "Generic2", "A-Letter", "Z-Letter" }));
    // "All" gathers the cards of the makers in the list, so Generic1's card is missing here too
    // and the count is 3, not 4.
    EXPECT_EQ(rbcardstock::discManufacturerAtIndex(lists, 0, "All")->cards.size(), 3);
    EXPECT_FALSE(rbcardstock::discManufacturerAtIndex(lists, 1, "All"));
    EXPECT_EQ(rbcardstock::discManufacturerAtIndex(lists, 3, "All")->paperManufacturer, "A-Letter");
}

TEST_F(CardStockFolder, AMissingFolderGivesOneBlankMakerItem)
{
    const RBManufacturerLists lists = buildManufacturerArrays(folder() + "nothing/", false);
    // The popup gets one item titled with a space instead of being empty, and index 0 must still
    // choose no maker.
    EXPECT_EQ(titles(rbcardstock::manufacturerPopupItems(lists, false)), QStringList({ " " }));
    EXPECT_FALSE(rbcardstock::manufacturerAtIndex(lists, 0));
}

TEST_F(CardStockFolder, ProjectFoldersComeInTheWizardsOrder)
{
    // Created out of order on purpose: the result is alphabetical, except that the "All" folders
    // follow the others.
    for (const char* name : { "All Brother", "Zip Disk Labels", "Envelopes", "All Avery", "Address Labels",
             "MultiUse Labels", "Letterhead" })
        QDir(_dir.path()).mkdir(name);
    // A plain file beside the folders must not turn up as a project.
    write("Stray.plist", {});
    EXPECT_EQ(rbcardstock::buildLabelsProjectArray(_dir.path()),
        QStringList({ "Address Labels", "Envelopes", "Letterhead", "MultiUse Labels", "Zip Disk Labels",
            "All Avery", "All Brother" }));
}

TEST(CardStockRows, EnvelopeRowsSeparateMakers)
{
    // B has no cards but still ends with a separator row. Rows 0 and 1 are A's, 2 and 3 are
    // separators, 4 to 6 are C's: five cards and two separators make 7.
    const QList<RBManufacturerEntry> makers { { "A", { card("a1"), card("a2") } }, { "B", {} },
        { "C", { card("c1"), card("c2"), card("c3") } } };
    EXPECT_EQ(rbcardstock::envelopeRowCount(makers), 7);
    const char* expected[] = { "a1", "a2", nullptr, nullptr, "c1", "c2", "c3", nullptr };
    // Goes one row past the count, where no record may come back.
    for (qint64 row = 0; row < 8; ++row) {
        const auto record = rbcardstock::envelopeRecordAtRow(makers, row);
        if (expected[row])
            EXPECT_EQ(record->value("paperCode"), expected[row]) << row;
        else
            EXPECT_FALSE(record) << row;
    }
}

TEST(CardStockRows, RowTextsByProject)
{
    // The project type picks the form: 500 shows code, description and size, 0 drops the
    // description, 6 leaves the code alone. The unit follows the paper, inches for Letter and
    // millimetres for A4.
    EXPECT_EQ(rbcardstock::rowText(card("5160"), 500), "5160 - Labels (2.625x1 in)");
    EXPECT_EQ(rbcardstock::rowText(card("DL", "A4"), 0), "DL (2.625x1 mm)");
    EXPECT_EQ(rbcardstock::rowText(card("CD1"), 6), "CD1");
}

TEST(CardStockRows, SearchBeginsWithForSheetsAndContainsAnyCaseForDiscs)
{
    const QVariantList cards { card("5160"), card("15160"), card("A5160x") };
    auto codes = [](const QVariantList& list) {
        QStringList c;
        for (const QVariant& v : list)
            c.append(v.toMap().value("paperCode").toString());
        return c;
    };
    // All three codes contain "516", but only 5160 begins with it.
    EXPECT_EQ(codes(rbcardstock::searchPaperCode(cards, "516", false)), QStringList({ "5160" }));
    // A5160x begins with "A5", so the empty result shows that the sheet search minds the case.
    EXPECT_EQ(codes(rbcardstock::searchPaperCode(cards, "a5", false)), QStringList());
    EXPECT_EQ(codes(rbcardstock::searchPaperCode(cards, "a5", true)), QStringList({ "A5160x" }));
    EXPECT_EQ(codes(rbcardstock::searchPaperCode(cards, "", false)).size(), 3);
}

TEST(CardStockRows, DiscLabelTypeMenuGroupsWhatOccurs)
{
    // A disc record with nothing but its label types is enough for the menu and the filter.
    auto disc = [](std::initializer_list<const char*> types) {
        QVariantList labels;
        for (const char* t : types)
            labels.append(QVariantMap { { "labelType", t } });
        return QVariantMap { { "labels", labels } };
    };
    const QVariantList cards { disc({ "CDDisc", "CDSpine" }), disc({ "PappaVinylCD" }), disc({ "VHSFace" }) };
    // Disc and spine share one group, and a separator stands before each group that occurs. Types
    // found in no card get no item.
    EXPECT_EQ(titles(rbcardstock::discLabelTypeItems(cards, "All")),
        QStringList(
            { "All", "---", "CD/DVD Disc", "CD Spine", "---", "Pappa Vinyl CD", "---", "VHS Face Label" }));
    EXPECT_EQ(titles(rbcardstock::discLabelTypeItems({ disc({ "CDCore" }) }, "All")),
        QStringList({ "All", "---", "CD Core" }));
    EXPECT_EQ(rbcardstock::cardsWithDiscLabelType(cards, "CDSpine").size(), 1);
}

} // namespace
