/*
 * Drives a preferences pane that lists address cards, remembers which one belongs to the user and
 * keeps a logo and a signature picture. The fixture writes five vCards to a temporary folder and
 * opens an address book on it; a test then builds a pane on that book and calls loadMainView
 * before looking at rows or wells. Results are read from the pane's widgets and from the shared
 * UserDefaults, and an observer counts the change notifications. Because defaults and notification
 * centre outlive a test, the fixture has to clean up both.
 */
#include "labelora/shell/RBMePrefsPane.h"
#include "labelora/inspector/RBDragImageView.h"
#include "labelora/inspector/RBSearchField.h"
#include "labelora/output/RBContactServer.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include "testing/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test, so the change counter starts at zero. The book is
// declared after the folder and is therefore destroyed first, before the folder is removed from
// disk.
class MePaneTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion, since without the folder no card could be written and later failures
        // would be misleading.
        ASSERT_TRUE(folder.isValid());
        // A value left over from elsewhere would alter the sort order, the selection or the wells,
        // so the keys are cleared before the test as well as after it.
        for (const char* key : keys)
            defaults.removeObjectForKey(key);
        // Set explicitly because the expected titles put the given name first.
        defaults.setBool(true, "Display First Name First");
        // N lists the family name before the given name. Anna and Bob share Smith, so their order
        // depends on the first name.
        card("ann", { "UID:ann", "N:Smith;Anna;;;", "FN:Anna Smith" });
        card("bob", { "UID:bob", "N:Smith;Bob;;;", "FN:Bob Smith", "EMAIL:bob@andes.example" });
        card("cy", { "UID:cy", "N:Andrews;Cy;;;", "FN:Cy Andrews", "NOTE:smart" });
        // The person's name Zulu would sort last; the expected second place and the title "Acme
        // Corp" show that the organisation is used for a card marked as a company.
        card("acme", { "UID:acme", "N:Zulu;Zed;;;", "FN:Acme", "ORG:Acme Corp", "X-ABSHOWAS:COMPANY" });
        // There is neither N nor a company mark here, so the pane shows "(No Name)" in spite of FN
        // and ORG.
        card("org", { "UID:org", "FN:Orgonly", "ORG:Loose Org" });
        book = std::make_unique<platform::ABAddressBook>(folder.path());
        platform::NotificationCenter::defaultCenter().addObserver(
            this, RBMePersonChangedNotification, nullptr, [this](const platform::Notification&) { ++changes; });
    }
    void TearDown() override
    {
        // The observer's lambda captures this fixture, so leaving it registered would let a later
        // notification write to a destroyed object.
        platform::NotificationCenter::defaultCenter().removeObserver(this);
        for (const char* key : keys)
            defaults.removeObjectForKey(key);
    }
    void card(const QString& name, const QStringList& lines)
    {
        // vCard lines end in CR LF, whatever the platform's own line ending is.
        QByteArray text = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
        for (const QString& line : lines)
            text += line.toUtf8() + "\r\n";
        testing_support::writeBytes(folder.filePath(name + ".vcf"), text + "END:VCARD\r\n");
    }
    // Asks the pane for the titles row by row, so the list reflects its current filter and sort
    // order.
    QStringList titles(const RBMePrefsPane& pane) const
    {
        QStringList list;
        for (qint64 row = 0; row < pane.personArray().size(); ++row)
            list.append(pane.titleForRow(row));
        return list;
    }
    // Returns an empty string both for no selection and for more than one selected item.
    QString selectedTitle(const RBMePrefsPane& pane) const
    {
        const auto items = pane.contactsTable()->selectedItems();
        return items.size() == 1 ? items.first()->text() : QString();
    }

    // A preference that a test writes must be listed here, otherwise it survives into the next
    // test.
    const std::vector<const char*> keys { "My Person ID", "My Logo", "My Signature", "Contact Sort Field",
        "Display First Name First" };
    QTemporaryDir folder;
    std::unique_ptr<platform::ABAddressBook> book;
    // A reference to the process-wide instance, so a value set here is the one the pane reads.
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    int changes = 0;
};

} // namespace

TEST_F(MePaneTest, TheSearchFieldIsAsHighAsItsPieces)
{
    RBMePrefsPane pane(book.get());
    pane.loadMainView();
    pane.resize(500, 400);
    // Showing the widget makes Qt apply pending layouts; before that a child's height need not be
    // its final one.
    pane.show();
    RBSearchField* field = nullptr;
    for (QWidget* child : pane.findChildren<QWidget*>()) {
        if (auto* search = dynamic_cast<RBSearchField*>(child))
            field = search;
    }
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->height(), RBSearchField::fieldHeight);
}

TEST_F(MePaneTest, SortsCompaniesByTheirOrganisationAndNamesWithoutOne)
{
    // Sort fields 0 and 3 both give last-name order, with Andrews before the two Smiths; 1 gives
    // first-name order, with Anna, Bob, Cy.
    struct Case {
        qint64 sortField;
        QStringList titles;
    };
    const Case cases[] = {
        // A card without any key sorts first.
        { 0, { "(No Name)", "Acme Corp", "Cy Andrews", "Anna Smith", "Bob Smith" } },
        { 1, { "(No Name)", "Acme Corp", "Anna Smith", "Bob Smith", "Cy Andrews" } },
        { 3, { "(No Name)", "Acme Corp", "Cy Andrews", "Anna Smith", "Bob Smith" } },
    };
    for (const Case& c : cases) {
        // The preference is in place before the pane is built, and each case gets its own pane.
        defaults.setInteger(c.sortField, "Contact Sort Field");
        RBMePrefsPane pane(book.get());
        pane.loadMainView();
        EXPECT_EQ(titles(pane), c.titles) << c.sortField;
    }
}

TEST_F(MePaneTest, WordsArePrefixesOfAnyPropertyAndAllMustMatch)
{
    // The stored value is a card's UID, not its title or row.
    defaults.setObject("bob", "My Person ID");
    RBMePrefsPane pane(book.get());
    pane.loadMainView();
    EXPECT_EQ(selectedTitle(pane), "Bob Smith");

    pane.processSearchStr("an sm");
    // Anna (first name an…, last name sm…), Cy (last name an…, note sm…); Bob's mail only contains "an".
    EXPECT_EQ(titles(pane), QStringList({ "Cy Andrews", "Anna Smith" }));
    // Bob, the stored card, is filtered out, and the selection does not move on to another row.
    EXPECT_TRUE(pane.contactsTable()->selectedItems().isEmpty());
    // Case is ignored. Cy drops out because his note "smart" starts with "sm" but not with "smi".
    pane.processSearchStr("SMI");
    EXPECT_EQ(titles(pane), QStringList({ "Anna Smith", "Bob Smith" }));
    // Two blanks give an empty word, which matches no prefix of a missing property but every present one.
    pane.processSearchStr("cy  andrews");
    EXPECT_EQ(titles(pane), QStringList({ "Cy Andrews" }));
    // An empty search brings back the five cards and selects the stored one again.
    pane.processSearchStr("");
    EXPECT_EQ(titles(pane).size(), 5);
    EXPECT_EQ(selectedTitle(pane), "Bob Smith");
}

TEST_F(MePaneTest, ADeletedCardFallsBackToTheAddressBooksOwnCard)
{
    // The lookup result is cast because setMe is given an ABPerson.
    book->setMe(std::dynamic_pointer_cast<platform::ABPerson>(book->recordForUniqueId("cy")));
    defaults.setObject("deleted", "My Person ID");
    RBMePrefsPane pane(book.get());
    pane.loadMainView();
    EXPECT_EQ(selectedTitle(pane), "Cy Andrews");

    // Row 0 is the card without a name, so row 1 is Acme.
    pane.contactsTable()->setCurrentRow(1);
    pane.makeMyCardAction();
    EXPECT_EQ(defaults.stringForKey("My Person ID"), "acme");
    EXPECT_EQ(changes, 1);
    // With nothing selected the action posts no further notification, so the count stays at 1.
    pane.contactsTable()->clearSelection();
    pane.makeMyCardAction();
    EXPECT_EQ(changes, 1);
}

TEST_F(MePaneTest, WellsStoreTIFFWithLZWAndClearingStoresEmptyData)
{
    // The source is saved as PNG, so finding TIFF data in the defaults shows that the picture was
    // converted and not copied.
    QImage logo(40, 20, QImage::Format_ARGB32);
    logo.fill(Qt::blue);
    const QString path = folder.filePath("logo.png");
    ASSERT_TRUE(logo.save(path));
    RBMePrefsPane pane(book.get());
    pane.loadMainView();
    // openPanelDidEnd receives only a path, so the button action must run first to settle which
    // well the file is for.
    pane.setLogoButtonAction();
    pane.openPanelDidEnd(path);
    const QByteArray stored = defaults.objectForKey("My Logo").toByteArray();
    ASSERT_GE(stored.size(), 4);
    // TIFF data starts with II or MM, depending on its byte order. The pattern in the next check
    // has zero bytes inside, hence its explicit length of 10.
    EXPECT_TRUE(stored.startsWith("II*\0") || stored.startsWith("MM\0*"));
    // Compression tag 259 holds 5 (LZW).
    EXPECT_TRUE(stored.contains(QByteArray("\x03\x01\x03\x00\x01\x00\x00\x00\x05\x00", 10)));
    EXPECT_TRUE(pane.logoImageWell()->containsImage());
    EXPECT_EQ(changes, 1);

    pane.clearLogoButtonAction();
    EXPECT_TRUE(defaults.objectForKey("My Logo").toByteArray().isEmpty());
    EXPECT_FALSE(pane.logoImageWell()->containsImage());
    // Clearing is announced like setting, which brings the count to 2.
    EXPECT_EQ(changes, 2);

    pane.setSignatureButtonAction();
    // A vCard cannot be decoded as a picture, so nothing is stored and the well stays empty.
    pane.openPanelDidEnd(folder.filePath("ann.vcf"));
    EXPECT_TRUE(defaults.objectForKey("My Signature").toByteArray().isEmpty());
    EXPECT_FALSE(pane.signatureImageWell()->containsImage());
}

TEST_F(MePaneTest, UndecodableStoredImagesLeaveTheWellEmptyAndStay)
{
    defaults.setObject(QByteArray("not a picture"), "My Logo");
    RBMePrefsPane pane(book.get());
    pane.loadMainView();
    EXPECT_FALSE(pane.logoImageWell()->containsImage());
    // Loading the pane must not overwrite or drop data it cannot show.
    EXPECT_EQ(defaults.objectForKey("My Logo").toByteArray(), QByteArray("not a picture"));
}

TEST_F(MePaneTest, SignaturesAreWrittenAtEightTimesTheirResolution)
{
    RBMePrefsPane pane(book.get());
    pane.loadMainView();
    // No card has been chosen yet, so there is no name to draw and nothing is stored.
    pane.createSignatureButtonAction();
    EXPECT_TRUE(defaults.objectForKey("My Signature").toByteArray().isEmpty());

    // This card exists but has no N, which again leaves the signature empty.
    defaults.setObject("org", "My Person ID");
    pane.createSignatureButtonAction();
    EXPECT_TRUE(defaults.objectForKey("My Signature").toByteArray().isEmpty());

    defaults.setObject("ann", "My Person ID");
    pane.createSignatureButtonAction();
    const QByteArray stored = defaults.objectForKey("My Signature").toByteArray();
    ASSERT_FALSE(stored.isEmpty());
    QImage bitmap;
    ASSERT_TRUE(bitmap.loadFromData(stored));
    // 88-point text: about 100 pixels high, recorded at 576 dpi.
    EXPECT_GT(bitmap.height(), 88);
    // 576 is 8 × 72. Qt keeps whole dots per metre, here about 22677, so converting back with
    // 0.0254 m per inch needs a small tolerance.
    EXPECT_NEAR(bitmap.dotsPerMeterX() * 0.0254, 576, 1);
    const auto image = pane.signatureImageWell()->image();
    ASSERT_TRUE(image);
    // The well's image is measured at an eighth of the pixel size; the tolerance of 8 pixels
    // equals one unit of that height.
    EXPECT_NEAR(image->size().height() * 8, bitmap.height(), 8);
    // A fully transparent bitmap would pass the size checks, so look for at least one pixel that
    // is more than half opaque.
    bool inked = false;
    for (int y = 0; y < bitmap.height() && !inked; ++y)
        for (int x = 0; x < bitmap.width() && !inked; ++x)
            inked = qAlpha(bitmap.pixel(x, y)) > 128;
    EXPECT_TRUE(inked);
}
