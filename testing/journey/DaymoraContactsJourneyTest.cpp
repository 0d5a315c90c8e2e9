// The contacts tab as a new user tries it: a contact typed in from File's New
// Contact and saved, a phone changed on an existing card, a deletion, a group
// made and filled by a drag, the quick search and the alphabet bar, and the
// list view with its columns and the card's zoom.
#include "testing/journey/JourneyFixture.h"

#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace journey {
namespace {

// The object name that the person table's rows carry in a widget map. Both needPeople and
// personRow match rows by it.
const QString personTable = QStringLiteral("PersonTable");

// A person saved before Daymora starts.
struct Seeded {
    // The strings are read with QString::fromLatin1, so a name beyond Latin-1 would not come
    // through as written.
    const char* first;
    const char* last;
    // Given as bare digits. The card shows 2175550100 as (217) 555-0100, so a check on the card
    // needs the formatted text and a check on the stored record needs the digits.
    const char* phone;
    const char* city;
};

// The tests touch the library file directly only while Daymora is not running: savePeople comes
// before start, and storedPerson after quit. In between, everything goes through the screen, the
// keyboard and the widget map.
class DaymoraContactsJourney : public JourneyFixture {
protected:
    // Chimewell is a process of its own that Daymora starts and that outlives Daymora's quit, so
    // it is ended here by name after the fixture's own teardown.
    void TearDown() override
    {
        JourneyFixture::TearDown();
        quitProcesses(QStringLiteral("Chimewell"));
    }

    // Returns only once the organizer window is there, so a test can look for rows and menus right
    // away. A test that launches twice gives each run its own name.
    void start(const QString& run)
    {
        launchProgram(QStringLiteral(DAYMORA_STAGED_EXECUTABLE), run);
        needObject(QStringLiteral("OrganizerWindow"), 60000);
    }

    // Checks the exit as well as asking for it. A relaunch or a call of storedPerson belongs after
    // this, when Daymora no longer has the library in use.
    void quit()
    {
        key(QStringLiteral("ctrl+q"));
        expectCleanExit(app());
    }

    // Asking for the kind "action" keeps a button with the same text from being clicked instead:
    // during a deletion, "Delete" is both a menu item and a button. The item is looked up after
    // the title is clicked, when the menu is open.
    void menu(const QString& title, const QString& item)
    {
        click(needText(title, QStringLiteral("action")));
        click(needText(item, QStringLiteral("action")));
    }

    // People of the local library, saved before Daymora starts: each with a
    // work phone, an e-mail address and a home address.
    static void savePeople(std::initializer_list<Seeded> people)
    {
        // The library's folder may not exist yet in a fresh home. mkpath creates the missing
        // parents too and also succeeds when the folder is already there.
        const QString folder = QFileInfo(QKLibraryManager::localLibraryPath()).absolutePath();
        ASSERT_TRUE(QDir().mkpath(folder));
        // Owner only, mode 0700.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QKLibrary library(QKLibraryManager::localLibraryPath(), QStringLiteral("Local"), QKContactsModelMask);
        // The ASSERT macros return without a value, which is why this helper returns void. A
        // failure leaves the helper, not the test that called it.
        ASSERT_TRUE(library.connectWithError(nullptr));
        for (const Seeded& p : people) {
            auto person = std::make_shared<QKPerson>();
            const QString first = QString::fromLatin1(p.first);
            person->setValue(first, QKFirstNameProperty);
            person->setValue(QString::fromLatin1(p.last), QKLastNameProperty);
            QKMultiValue phones;
            phones.addValue(QString::fromLatin1(p.phone), QKLabelWork);
            person->setValue(QVariant::fromValue(phones), QKPhoneNumbersProperty);
            QKMultiValue emails;
            emails.addValue(first.toLower() + QStringLiteral("@example.org"), QKLabelWork);
            person->setValue(QVariant::fromValue(emails), QKEmailAddressesProperty);
            QKMultiValue addresses;
            // The street is the same for every person and only the city differs, so a street alone
            // does not tell two people apart.
            addresses.addValue(QVariantMap { { QKAddressStreetKey, QStringLiteral("1 Main Street") },
                                   { QKAddressCityKey, QString::fromLatin1(p.city) } },
                QKLabelHome);
            person->setValue(QVariant::fromValue(addresses), QKAddressesProperty);
            ASSERT_TRUE(library.addRecord(person));
        }
        // The library object goes out of scope right after this, before the test starts Daymora on
        // the same file.
        ASSERT_TRUE(library.save());
    }

    // Opens the library afresh, so the answer comes from what was stored and not from anything
    // Daymora showed. The first name must match exactly, the first match wins, and null means that
    // nobody has it, which the deletion test relies on.
    static std::shared_ptr<QKPerson> storedPerson(const QString& first)
    {
        QKLibrary library(QKLibraryManager::localLibraryPath(), QStringLiteral("Local"), QKContactsModelMask);
        // EXPECT and not ASSERT, because this function returns a value and ASSERT can only be used
        // where the return type is void.
        EXPECT_TRUE(library.connectWithError(nullptr));
        for (const QKRecordRef& record : library.people()) {
            if (record->valueForProperty(QKFirstNameProperty).toString() == first)
                return qkRecordCast<QKPerson>(record);
        }
        return nullptr;
    }

    // The person table lists exactly these people.
    void needPeople(const QStringList& names)
    {
        need(QStringLiteral("a person table of ") + names.join(QStringLiteral(", ")),
            [names](const WidgetMap& m) -> std::optional<WidgetEntry> {
                const QList<WidgetEntry> rows = m.rows(personTable);
                QStringList shown;
                for (const WidgetEntry& row : rows)
                    shown.append(row.text);
                // Both lists are sorted before they are compared, so the order of the rows does
                // not matter, but their number does: a missing, extra or doubled row keeps the
                // lists unequal.
                shown.sort();
                QStringList wanted = names;
                wanted.sort();
                // An empty table never matches, even when no names are wanted, because a match has
                // to hand back an entry. This method therefore cannot wait for an empty list.
                if (shown != wanted || rows.isEmpty())
                    return std::nullopt;
                return rows.first();
            });
    }

    // A row of the person table that holds the text.
    WidgetEntry personRow(const QString& text)
    {
        // The kind is matched by its ending so that a selected row, whose kind is "selected-row",
        // is found as well as a plain one. The text only has to be contained in the row's.
        return need(QStringLiteral("the row of ") + text, [text](const WidgetMap& m) {
            return m.find([&](const WidgetEntry& e) {
                return e.kind.endsWith(QLatin1String("row")) && e.objectName == personTable
                    && e.text.contains(text);
            });
        });
    }

    // A field of the card by its object name, with its text when one is given.
    WidgetEntry field(const QString& objectName, const QString& text = {})
    {
        return need(QStringLiteral("the card's field ") + objectName + QLatin1Char(' ') + text,
            [&](const WidgetMap& m) {
                return m.find([&](const WidgetEntry& e) {
                    return e.kind == QLatin1String("widget") && e.objectName == objectName
                        && (text.isNull() || e.text == text);
                });
            });
    }

    // The card's scroll area, whose viewport shows part of the card.
    static std::optional<WidgetEntry> cardViewport(const WidgetMap& m)
    {
        // Every Qt scroll area, tables included, names its viewport qt_scrollarea_viewport. The
        // flag skips those listed before the first plain QScrollArea and takes the first one after
        // it.
        bool inCard = false;
        for (const WidgetEntry& e : m.entries()) {
            if (e.className == QLatin1String("QScrollArea"))
                inCard = true;
            else if (inCard && e.objectName == QLatin1String("qt_scrollarea_viewport"))
                return e;
        }
        return std::nullopt;
    }

    // The index-th text field of the card's block with that title.
    static std::optional<WidgetEntry> blockField(const WidgetMap& m, const QString& block, int index)
    {
        // The map is a flat list, so the fields belong to the block whose title came last before
        // them. Each further title switches the flag on or off.
        bool inBlock = false;
        // Counts only text fields inside the block, since the increment comes last in the
        // condition. For index 1, the first field compares 0 with 1 and is passed over, and the
        // second compares 1 with 1 and is returned.
        int seen = 0;
        for (const WidgetEntry& e : m.entries()) {
            if (e.objectName == QLatin1String("blockTitle"))
                inBlock = e.text == block;
            else if (inBlock && e.className == QLatin1String("LWAutocompleteTextField") && seen++ == index)
                return e;
        }
        return std::nullopt;
    }

    // Scrolls the card with the wheel until what find names lies whole in its viewport.
    WidgetEntry reach(
        const QString& what, const std::function<std::optional<WidgetEntry>(const WidgetMap&)>& find)
    {
        // Both rectangles are looked up again on each turn, because every scroll moves the fields.
        // The limit ends the search for a field that can never fit whole, such as one taller than
        // the viewport.
        for (int turn = 0; turn < 40; ++turn) {
            const WidgetEntry entry = need(what, find);
            const WidgetEntry viewport = need(QStringLiteral("the card"), cardViewport);
            if (viewport.rect.contains(entry.rect))
                return entry;
            // Wheel events go to whatever lies under the pointer, so it has to be over the card
            // first.
            input().moveTo(viewport.center());
            // Buttons 4 and 5 are the wheel up and down. With a viewport from y 100 to 500, a
            // field whose top is at 80 scrolls up, and one at 520 scrolls down.
            input().click(viewport.center(), entry.rect.top() < viewport.rect.top() ? 4 : 5);
            // The next look waits for the card to stand still.
            need(what, find);
        }
        ADD_FAILURE() << what.toStdString() << " never comes into the card's view";
        // ADD_FAILURE only records the failure. The exception stops the test, as there is no entry
        // to return.
        throw std::runtime_error("journey stopped");
    }

    WidgetEntry reachField(const QString& objectName)
    {
        return reach(QStringLiteral("the card's field ") + objectName,
            [objectName](const WidgetMap& m) { return m.byObjectName(objectName); });
    }

    // For fields told apart by their block's title and their position in it, counted from 0, such
    // as the first phone or e-mail address.
    WidgetEntry reachBlockField(const QString& block, int index = 0)
    {
        return reach(QStringLiteral("field %1 of the block ").arg(index) + block,
            [block, index](const WidgetMap& m) { return blockField(m, block, index); });
    }

    // Clicks into a field and types the text, which ends with the tab key.
    void typeInto(const WidgetEntry& field, const QString& text)
    {
        // The entry is a snapshot of where the field was, so it should come straight from
        // reachField or reachBlockField; a scroll in between would send the click elsewhere.
        click(field);
        // Selects what the field already holds, so that typing replaces it. Without this, a new
        // phone number would be mixed into the old one.
        key(QStringLiteral("ctrl+a"));
        type(text);
        key(QStringLiteral("Tab"));
    }

    // Waits until the field shows the text.
    void needFieldText(const QString& what,
        const std::function<std::optional<WidgetEntry>(const WidgetMap&)>& find, const QString& text)
    {
        // Compares the whole text and does not scroll: the map also lists fields outside the
        // card's viewport, so a value can be checked wherever it lies.
        need(
            what + QStringLiteral(" showing ") + text, [&](const WidgetMap& m) -> std::optional<WidgetEntry> {
                std::optional<WidgetEntry> e = find(m);
                if (e && e->text == text)
                    return e;
                return std::nullopt;
            });
    }
};

TEST_F(DaymoraContactsJourney, ANewContactTypedInIsListedAndComesBackWhole)
{
    // No one is saved beforehand, so the contact typed in here is the only one in the library.
    start(QStringLiteral("new-contact"));
    menu(QStringLiteral("File"), QStringLiteral("New Contact"));
    typeInto(reachField(QStringLiteral("firstName")), QStringLiteral("Greta"));
    typeInto(reachField(QStringLiteral("lastName")), QStringLiteral("Lindqvist"));
    // The country menu is scrolled into view like a text field, but its value is picked from the
    // menu's actions and not typed.
    click(reach(QStringLiteral("the country menu"),
        [](const WidgetMap& m) { return m.byObjectName(QStringLiteral("country")); }));
    click(needText(QStringLiteral("Sweden"), QStringLiteral("action")));
    shot(QStringLiteral("country-chosen"));
    saveMap(QStringLiteral("country-chosen"));
    typeInto(reachField(QStringLiteral("street")), QStringLiteral("Storgatan 7"));
    typeInto(reachField(QStringLiteral("city")), QStringLiteral("Uppsala"));
    typeInto(reachField(QStringLiteral("postalCode")), QStringLiteral("753 20"));
    typeInto(reachBlockField(QStringLiteral("Phone")), QStringLiteral("+46 18 471 00 00"));
    typeInto(reachBlockField(QStringLiteral("E-Mail")), QStringLiteral("greta@example.org"));
    shot(QStringLiteral("typed"));
    key(QStringLiteral("ctrl+s"));
    // The row joins first and last name with a space. Waiting for it shows that the contact
    // reached the table before Daymora is asked to quit.
    personRow(QStringLiteral("Greta Lindqvist"));
    shot(QStringLiteral("saved"));
    quit();

    start(QStringLiteral("relaunched"));
    // The count in the title shows that saving made one contact and not several.
    needWindow(QStringLiteral("All Contacts (1 contact)"));
    click(personRow(QStringLiteral("Greta Lindqvist")));
    // Makes a finder for a field. The finder keeps its own copy of the name, because it is called
    // again for each look at the map.
    const auto byName
        = [](const QString& name) { return [name](const WidgetMap& m) { return m.byObjectName(name); }; };
    needFieldText(QStringLiteral("first name"), byName(QStringLiteral("firstName")), QStringLiteral("Greta"));
    needFieldText(
        QStringLiteral("last name"), byName(QStringLiteral("lastName")), QStringLiteral("Lindqvist"));
    needFieldText(QStringLiteral("country"), byName(QStringLiteral("country")), QStringLiteral("Sweden"));
    needFieldText(QStringLiteral("street"), byName(QStringLiteral("street")), QStringLiteral("Storgatan 7"));
    needFieldText(QStringLiteral("city"), byName(QStringLiteral("city")), QStringLiteral("Uppsala"));
    needFieldText(QStringLiteral("ZIP"), byName(QStringLiteral("postalCode")), QStringLiteral("753 20"));
    needFieldText(
        QStringLiteral("phone"), [](const WidgetMap& m) { return blockField(m, QStringLiteral("Phone"), 0); },
        QStringLiteral("+46 18 471 00 00"));
    needFieldText(
        QStringLiteral("e-mail"),
        [](const WidgetMap& m) { return blockField(m, QStringLiteral("E-Mail"), 0); },
        QStringLiteral("greta@example.org"));
    shot(QStringLiteral("relaunched"));
    quit();
}

// The first letters A to D all differ, so one letter of the alphabet bar or one first name in the
// search leaves exactly one person.
const std::initializer_list<Seeded> fourPeople = {
    { "Aada", "Aaberg", "2175550100", "Springfield" },
    { "Bodil", "Berg", "2175550111", "Shelbyville" },
    { "Cecil", "Carlsen", "2175550122", "Ogdenville" },
    { "Dora", "Dahl", "2175550133", "Capital City" },
};
// These are the row texts of fourPeople, first name then last. A change to one list needs the same
// change in the other.
const QStringList fourNames = { "Aada Aaberg", "Bodil Berg", "Cecil Carlsen", "Dora Dahl" };

TEST_F(DaymoraContactsJourney, AChangedPhoneIsKeptWhenTheSelectionMovesOnAndBack)
{
    savePeople(fourPeople);
    start(QStringLiteral("edit-phone"));
    click(personRow(QStringLiteral("Aada Aaberg")));
    // Finds the first phone field of whichever card is showing, so the number itself tells whose
    // card it is.
    const auto phone = [](const WidgetMap& m) { return blockField(m, QStringLiteral("Phone"), 0); };
    needFieldText(QStringLiteral("Aada's phone"), phone, QStringLiteral("(217) 555-0100"));
    typeInto(reachBlockField(QStringLiteral("Phone")), QStringLiteral("2175550199"));
    shot(QStringLiteral("phone-changed"));
    click(personRow(QStringLiteral("Bodil Berg")));
    // Waiting for Bodil's number proves that the card really changed. Otherwise the next check
    // could pass on Aada's field as it was left after typing.
    needFieldText(QStringLiteral("Bodil's phone"), phone, QStringLiteral("(217) 555-0111"));
    click(personRow(QStringLiteral("Aada Aaberg")));
    needFieldText(QStringLiteral("Aada's changed phone"), phone, QStringLiteral("(217) 555-0199"));
    shot(QStringLiteral("back-to-aada"));
    quit();

    const auto stored = storedPerson(QStringLiteral("Aada"));
    ASSERT_TRUE(stored);
    const QKMultiValue phones = stored->valueForProperty(QKPhoneNumbersProperty).value<QKMultiValue>();
    // Still one number: the edit replaced the seeded phone instead of adding a second.
    ASSERT_EQ(phones.count(), 1);
    // The store keeps the digits as typed; the brackets and the dash exist only on the card.
    EXPECT_EQ(phones.valueAtIndex(0).toString(), QStringLiteral("2175550199"));
}

TEST_F(DaymoraContactsJourney, ADeletedPersonIsGoneAfterARelaunch)
{
    savePeople(fourPeople);
    start(QStringLiteral("delete"));
    needPeople(fourNames);
    click(personRow(QStringLiteral("Cecil Carlsen")));
    menu(QStringLiteral("Edit"), QStringLiteral("Delete"));
    // The question puts curly quotation marks around the name, and the text looked for has to
    // carry them too.
    needText(QString::fromUtf8("Are you sure you want to delete the contact \u201CCecil Carlsen\u201D?"));
    shot(QStringLiteral("question"));
    // The kind "widget" picks the button in the question and not the Edit menu's action of the
    // same name.
    click(needText(QStringLiteral("Delete"), QStringLiteral("widget")));
    needPeople({ "Aada Aaberg", "Bodil Berg", "Dora Dahl" });
    shot(QStringLiteral("deleted"));
    quit();

    start(QStringLiteral("relaunched"));
    needPeople({ "Aada Aaberg", "Bodil Berg", "Dora Dahl" });
    quit();
    // Looks past the screen: the record itself is gone from the library, not just left out of the
    // table.
    EXPECT_FALSE(storedPerson(QStringLiteral("Cecil")));
}

TEST_F(DaymoraContactsJourney, APersonDraggedOntoANewGroupIsItsOnlyMember)
{
    savePeople(fourPeople);
    start(QStringLiteral("group"));
    needPeople(fourNames);
    menu(QStringLiteral("File"), QStringLiteral("New Group"));
    needObject(QStringLiteral("okButton"));
    // Typed without a click into the field, so it relies on the new group's sheet having the
    // keyboard focus. Selecting all first lets the typed name replace any name already there.
    key(QStringLiteral("ctrl+a"));
    type(QStringLiteral("Chess Club"));
    shot(QStringLiteral("group-sheet"));
    click(needObject(QStringLiteral("okButton")));
    const WidgetEntry group = needRow(QStringLiteral("GroupOutline"), QStringLiteral("Chess Club"));
    // Dora's row has to be in the table before it can be dragged, so All Contacts is chosen and
    // its four people awaited first.
    click(needRow(QStringLiteral("GroupOutline"), QStringLiteral("All Contacts")));
    needPeople(fourNames);
    // Both positions are looked up before the drag begins.
    input().drag(personRow(QStringLiteral("Dora Dahl")).center(),
        needRow(QStringLiteral("GroupOutline"), QStringLiteral("Chess Club")).center());
    shot(QStringLiteral("dropped"));
    click(needRow(QStringLiteral("GroupOutline"), QStringLiteral("Chess Club")));
    needPeople({ "Dora Dahl" });
    shot(QStringLiteral("group-chosen"));
    quit();
    (void)group;
}

TEST_F(DaymoraContactsJourney, QuickSearchAndAlphabetBarNarrowTheListAndClearingBringsEveryoneBack)
{
    savePeople(fourPeople);
    start(QStringLiteral("search"));
    needPeople(fourNames);
    click(needObject(QStringLiteral("_searchField")));
    type(QStringLiteral("Bodil"));
    needPeople({ "Bodil Berg" });
    shot(QStringLiteral("searched"));
    // The field's clear button.
    click(need(QStringLiteral("the search field's clear button"), [](const WidgetMap& m) {
        // The field is looked up in the same map as its button, so the two rectangles belong to
        // the same moment. Only an icon button in the right half of the field counts, which leaves
        // out an icon at its left end.
        const std::optional<WidgetEntry> field = m.byObjectName(QStringLiteral("_searchField"));
        return m.find([&](const WidgetEntry& e) {
            return field && e.className == QLatin1String("QLineEditIconButton")
                && field->rect.contains(e.rect) && e.rect.center().x() > field->rect.center().x();
        });
    }));
    // The full list has to be back before a letter is chosen; otherwise the search could still be
    // narrowing the result.
    needPeople(fourNames);

    click(needRow(QStringLiteral("AlphabetBar"), QStringLiteral("D")));
    needPeople({ "Dora Dahl" });
    shot(QStringLiteral("letter-d"));
    click(needRow(QStringLiteral("AlphabetBar"), QStringLiteral("All")));
    needPeople(fourNames);
    shot(QStringLiteral("all-again"));
    quit();
}

TEST_F(DaymoraContactsJourney, TheListViewShowsTheValuesAndTheZoomChangesTheCard)
{
    savePeople(fourPeople);
    start(QStringLiteral("list"));
    click(personRow(QStringLiteral("Aada Aaberg")));
    // Measured before the zoom, as the height to compare with. A person is selected first so that
    // the card has a first name field to measure.
    const WidgetEntry before = need(QStringLiteral("Aada's first name"),
        [](const WidgetMap& m) { return m.byObjectName(QStringLiteral("firstName")); });
    const WidgetEntry slider = needObject(QStringLiteral("ZoomSlider"));
    // Farther right is larger: two pages up from the keyboard.
    click(slider);
    key(QStringLiteral("Page_Up"));
    key(QStringLiteral("Page_Up"));
    need(QStringLiteral("a larger card"), [before](const WidgetMap& m) -> std::optional<WidgetEntry> {
        std::optional<WidgetEntry> field = m.byObjectName(QStringLiteral("firstName"));
        if (field && field->rect.height() > before.rect.height())
            return field;
        return std::nullopt;
    });
    shot(QStringLiteral("zoomed"));

    menu(QStringLiteral("View"), QStringLiteral("Contact List"));
    // The probe lists a row's cells, " | " between them, as its tip.
    const auto listRowWith = [this](const QString& value) {
        return need(QStringLiteral("a list row with ") + value, [value](const WidgetMap& m) {
            return m.find([&](const WidgetEntry& e) {
                return e.kind.endsWith(QLatin1String("row")) && e.objectName == QLatin1String("ListTable")
                    && e.toolTip.split(QStringLiteral(" | ")).contains(value);
            });
        });
    };
    listRowWith(QStringLiteral("Aada"));
    shot(QStringLiteral("list-view"));
    saveMap(QStringLiteral("list-view"));
    // Each value is looked for on its own, in any row of the list, so this shows that the columns
    // are filled and not that the values share one row.
    for (const char* value : { "Aaberg", "Springfield", "1 Main Street", "aada@example.org" })
        listRowWith(QString::fromLatin1(value));
    quit();
}

} // namespace
} // namespace journey
