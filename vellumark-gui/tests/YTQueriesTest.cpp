/*
 * Checks the controller's queries against three kits: type lists, kit filters, artists, the search
 * field and the combined picture query. The specs carry wildcard characters, quotes, a backslash
 * and an accent in names and identifiers, so a value that is wrongly read as a pattern changes a
 * result. Queries are called directly or through searchFieldAction, which reads the mode and
 * selections set beforehand and leaves its result in kitsArray or objectsArray. Expected lists
 * also fix the order.
 */
#include "YTLibraryFixture.h"

namespace {

// As the tags come before the colours, a call that sets only a colour has to pass empty tags. Only
// paper gets VKSolid in the fourth field.
YTSampleImageSpec picture(const char* name, const QString& type, const QString& subtype = {},
    const QStringList& tags = {}, QColor primary = QColor(200, 30, 40), QList<QColor> secondary = {})
{
    return { QString::fromUtf8(name), type, subtype, type == VKPaper ? VKSolid : QString(), std::nullopt,
        tags, primary, secondary };
}

class YTQueriesTest : public YTLibraryTest {
protected:
    void SetUp() override
    {
        YTLibraryTest::SetUp();
        // The identifiers of this kit and the next are wildcards, which would match other kits if
        // a query took them as patterns.
        YTSampleKitSpec leaves { QStringLiteral("Leaves"), QStringLiteral("*"), VKCompleteKitType,
            VK12x12KitSize, QStringLiteral("Ann Lee"), QStringLiteral("Leaves and bows"),
            { QStringLiteral("autumn") }, {}, 16, 1 };
        // The word leaf occurs in two names, red is primary in one and secondary in the other, and
        // one name holds a quote, a backslash and a star.
        leaves.images = {
            picture("Red Leaf", VKEmbellishment, VKRibbon, { QStringLiteral("LEAF") }),
            picture("Green leaf", VKEmbellishment, VKBow, {}, QColor(40, 150, 60), { QColor(200, 30, 40) }),
            picture("Bottle cap", VKEmbellishment, VKBottleCap, {}, QColor(40, 80, 190)),
            picture("O'Hara's \\ star*", VKPaper, {}, {}, QColor(40, 80, 190)),
            picture("Letter A", VKAlphabet, {}, { QStringLiteral("letter a") }, QColor(20, 20, 20)),
        };
        // The artist's name ends in a star, so as a pattern it also covers Ann Lee.
        YTSampleKitSpec slides { QStringLiteral("Slides"), QStringLiteral("%"), VKPaperKitType, VK4x6KitSize,
            QStringLiteral("Ann*"), QStringLiteral("Sliders"), { QStringLiteral("winter") }, {}, 16, 2 };
        slides.images = {
            picture("Slider", VKEmbellishment, VKSlider, {}, QColor(250, 250, 250)),
            picture("Paper clip", VKEmbellishment, VKPaperClip, {}, QColor(250, 250, 250)),
            picture("Plain", VKPaper, {}, {}, QColor(40, 150, 60)),
        };
        // This artist's name contains both ann and lee inside one word, and the tag leaf is the
        // only place where the kit mentions a leaf.
        YTSampleKitSpec other { QStringLiteral("Élan"), QStringLiteral("E"), VKStampKitType, VK12x12KitSize,
            QStringLiteral("Bo Leeann"), QStringLiteral("Stamps"), { QStringLiteral("leaf") }, {}, 16, 3 };
        other.images = { picture("Stamp", VKStamp, {}, {}, QColor(120, 50, 160)) };
        importKits({ writeSpec(leaves), writeSpec(slides), writeSpec(other) });
        controller->allKits();
    }

    // Gives null for an unknown name. The queries take a null kit as no limit by kit, so a
    // misspelt name here would widen a query instead of failing it.
    YTRecord kitNamed(const QString& name)
    {
        for (const auto& kit : controller->allKits()) {
            if (kit->string(QStringLiteral("name")) == name)
                return kit;
        }
        return nullptr;
    }

    static QStringList names(const platform::StoredObjectList& records)
    {
        QStringList result;
        for (const auto& record : records)
            result.append(record->string(QStringLiteral("name")));
        return result;
    }
};

TEST_F(YTQueriesTest, TypeListsPutSubtypesAfterEmbellishment)
{
    EXPECT_EQ(controller->typesInKit(kitNamed("Leaves"), {}, {}, {}, false),
        (QStringList { "Alphabet", "Embellishment", "   Bottle Cap", "   Bow", "   Ribbon", "Paper" }));
    // The kit whose identifier is "*" matches only itself.
    EXPECT_EQ(controller->typesInKit(kitNamed("Slides"), {}, {}, {}, false),
        (QStringList { "Embellishment", "   Paper Clip", "   Slider", "Paper" }));
    // Without a kit the last import comes first.
    EXPECT_EQ(controller->typesInKit(nullptr, {}, {}, QStringLiteral("Red"), false).size(), 9);
    // The nine rows above are the types of all three kits, since they make up the last import:
    // alphabet, embellishment with five subtypes, paper and stamp. Red had no effect there; it
    // counts once the last import is switched off.
    controller->setShowLastImport(false);
    EXPECT_EQ(controller->typesInKit(nullptr, {}, {}, QStringLiteral("Red"), false),
        (QStringList { "Embellishment", "   Bow", "   Ribbon" }));
    // The last argument limits the match to primary colours, so Green leaf and with it Bow drop
    // out.
    EXPECT_EQ(controller->typesInKit(nullptr, {}, {}, QStringLiteral("Red"), true),
        (QStringList { "Embellishment", "   Ribbon" }));
    EXPECT_EQ(controller->typesOfKits(), (QStringList { "Complete Kit", "Paper", "Stamps" }));
}

TEST_F(YTQueriesTest, FiltersMatchWholeEntriesOfTheLists)
{
    const YTKitList kits = controller->allKits();
    // Slide is only the beginning of Slider, and Clip below only the end of Paper Clip; neither
    // may match.
    EXPECT_EQ(
        names(controller->filterKitsArray(kits, QStringLiteral("Embellishment"), QStringLiteral("Slide"))),
        QStringList());
    EXPECT_EQ(
        names(controller->filterKitsArray(kits, QStringLiteral("Embellishment"), QStringLiteral("Clip"))),
        QStringList());
    EXPECT_EQ(names(controller->filterKitsArray(
                  kits, QStringLiteral("Embellishment"), QStringLiteral("Paper Clip"))),
        QStringList { "Slides" });
    // With the subtype argument the filter goes by the types of the pictures. Leaves is found for
    // its paper picture although its kit type is Complete Kit.
    EXPECT_EQ(names(controller->filterKitsArray(kits, QStringLiteral("Paper"), QString())),
        (QStringList { "Leaves", "Slides" }));
    // Without a subtype argument the text is compared with the kit type.
    EXPECT_EQ(names(controller->filterKitsArray(kits, QStringLiteral("Stamps"))),
        QStringList { QString::fromUtf8("Élan") });
}

TEST_F(YTQueriesTest, ArtistsAndTheirKits)
{
    EXPECT_EQ(names(controller->allAuthors()).size(), 3);
    // Both words must occur, in any case and anywhere in the name. Ann* has no lee and is left
    // out.
    const YTKitList both = controller->allAuthorsFilteredByWords(QStringList { "ann", "lee" });
    QStringList authors;
    for (const auto& kit : both)
        authors.append(kit->string(QStringLiteral("author")));
    EXPECT_EQ(authors, (QStringList { "Ann Lee", "Bo Leeann" }));
    // The star of an author's name is a wildcard under LIKE.
    EXPECT_EQ(names(controller->allKitsForAuthor(QStringLiteral("Ann*"), {}, false)),
        (QStringList { "Leaves", "Slides" }));
    // Without a wildcard the whole name has to match, so Bo Leeann stays out.
    EXPECT_EQ(
        names(controller->allKitsForAuthor(QStringLiteral("Ann Lee"), {}, false)), QStringList { "Leaves" });
    EXPECT_EQ(
        names(controller->allKitsForAuthor({}, QStringLiteral("White"), true)), QStringList { "Slides" });
    EXPECT_EQ(
        names(controller->allKitsForAuthor({}, QStringLiteral("Red"), false)), QStringList { "Leaves" });
}

// One search with the state before it and the state it must leave. The colour is listed twice
// because a colour word in the text can change the selection.
struct SearchCase {
    qint64 mode;
    const char* selectedColor;
    const char* text;
    QStringList expected;
    const char* colorAfter;
};

TEST_F(YTQueriesTest, SearchFieldFindsWhatTheTextSays)
{
    // In the first row red becomes the selected colour, and Green leaf matches through its
    // secondary red. In mode 18 the chosen blue stays, and no blue picture has the word leaf. An
    // unclosed quote still holds its words together, and separators alone find the whole kit in
    // the order of its types. A star is an ordinary character here: as a wildcard it would find
    // all five pictures.
    const QList<SearchCase> cases = {
        // Picture search in the kit's graphics: "red" picks the colour, "leaf" is the word.
        { 3, "", "red leaf", { "Green leaf", "Red Leaf" }, "Red" },
        { 18, "Blue", "red leaf", {}, "Blue" },
        { 3, "", "\"bottle cap", { "Bottle cap" }, "" },
        { 3, "", "LETTER a", { "Letter A" }, "" },
        { 3, "", "letter ab", {}, "" },
        { 3, "", " , ,", { "Letter A", "Bottle cap", "Green leaf", "Red Leaf", "O'Hara's \\ star*" }, "" },
        { 3, "", "o'hara", { "O'Hara's \\ star*" }, "" },
        { 3, "", "\\", { "O'Hara's \\ star*" }, "" },
        { 3, "", "star*", { "O'Hara's \\ star*" }, "" },
        { 3, "", "*", { "O'Hara's \\ star*" }, "" },
    };
    // Kit and type stay the same for the whole table, so the results come from Leaves alone.
    controller->setSelectedKit(kitNamed("Leaves"));
    controller->setSelectedType(QStringLiteral("ALL TYPES"));
    for (const SearchCase& c : cases) {
        // Set anew for each row, since a search may have left another colour behind, as the first
        // one does.
        controller->setMode(c.mode);
        controller->setSelectedColor(QString::fromLatin1(c.selectedColor));
        controller->searchFieldAction(QString::fromUtf8(c.text));
        EXPECT_EQ(names(controller->objectsArray()), c.expected) << c.mode << " " << c.text;
        EXPECT_EQ(controller->selectedColor(), QString::fromLatin1(c.colorAfter)) << c.text;
    }
}

TEST_F(YTQueriesTest, KitSearchAddsTheAllKitsItemForMoreThanOneKit)
{
    controller->setMode(1);
    // Leaves matches by name and Élan through its tag leaf. Élan is listed after Leaves, so its
    // accented first letter does not sort as a plain E.
    controller->searchFieldAction(QStringLiteral("lea"));
    EXPECT_EQ(
        names(controller->kitsArray()), (QStringList { "All Kits", "Leaves", QString::fromUtf8("Élan") }));
    // Neither case nor accent matters to the search.
    controller->searchFieldAction(QStringLiteral("ELAN"));
    EXPECT_EQ(names(controller->kitsArray()), QStringList { QString::fromUtf8("Élan") });
    // This choice leaves only the 4x6 kit, even with an empty search text.
    controller->setKitSizeSelection(3);
    controller->searchFieldAction(QString());
    EXPECT_EQ(names(controller->kitsArray()), QStringList { "Slides" });
    controller->setKitSizeSelection(0);

    // After an import of two kits the last import shows them.
    importKits({ makeKit(QStringLiteral("New One")), makeKit(QStringLiteral("New Two")) });
    // The last import is now the two new kits, so the three from SetUp must not appear.
    controller->setShowLastImport(true);
    controller->searchFieldAction(QString());
    EXPECT_EQ(names(controller->kitsArray()), (QStringList { "All Kits", "New One", "New Two" }));
    controller->searchFieldAction(QStringLiteral("two"));
    EXPECT_EQ(names(controller->kitsArray()), QStringList { "New Two" });
    controller->setShowLastImport(false);

    controller->setMode(5);
    controller->setSelectedAuthor(QStringLiteral("Ann*"));
    // The star in the artist's name lets in the kits of Ann Lee too, and the text then narrows
    // them to Slides.
    controller->searchFieldAction(QStringLiteral("slid"));
    EXPECT_EQ(names(controller->kitsArray()), QStringList { "Slides" });
    // Mode 4 searches artists. The text bo also occurs in the description of Leaves, Leaves and
    // bows, yet only the artist Bo Leeann is found, shown by her kit's record.
    controller->setMode(4);
    controller->searchFieldAction(QStringLiteral("bo"));
    EXPECT_EQ(names(controller->kitsArray()), QStringList { QString::fromUtf8("Élan") });
}

TEST_F(YTQueriesTest, PicturesQueryCombinesEveryChoice)
{
    // The type is passed as it stands in the types list, with its three leading spaces.
    EXPECT_EQ(names(controller->objectsMatchingWords(
                  {}, nullptr, {}, QStringLiteral("   Bow"), {}, {}, {}, false, {}, {}, {})),
        QStringList { "Green leaf" });
    // The first Paper is the kit type and the second the picture type. The paper picture in Leaves
    // is left out because that is a complete kit.
    EXPECT_EQ(names(controller->objectsMatchingWords({}, nullptr, QStringLiteral("Paper"),
                  QStringLiteral("Paper"), {}, {}, {}, false, {}, {}, {})),
        QStringList { "Plain" });
    EXPECT_EQ(names(controller->objectsMatchingWords(
                  {}, nullptr, {}, {}, {}, {}, { QStringLiteral("Red") }, false, {}, {}, {})),
        (QStringList { "Green leaf", "Red Leaf" }));
    // Here true keeps only the picture whose red is secondary. The flag of typesInKit works the
    // other way round and keeps primary matches, so the two must not be mixed up.
    EXPECT_EQ(names(controller->objectsMatchingWords(
                  {}, nullptr, {}, {}, {}, {}, { QStringLiteral("Red") }, true, {}, {}, {})),
        QStringList { "Green leaf" });
    // The word matches whatever its case, and the artist limits the result to Leaves.
    EXPECT_EQ(names(controller->objectsMatchingWords({ QStringLiteral("LEAF") }, nullptr, {}, {},
                  QStringLiteral("Ann Lee"), {}, {}, false, {}, {}, {})),
        (QStringList { "Green leaf", "Red Leaf" }));
}

} // namespace
