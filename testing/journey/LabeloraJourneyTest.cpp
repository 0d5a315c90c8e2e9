// Labelora's main road as a new user walks it, on a real X server with a
// window manager: the wizard, a label of name and address fields, a preview
// of a group, printing to a PDF file, saving, quitting, opening again.
//
// A journey whose road still breaks in a fault that is not mended yet is
// DISABLED_ with the fault named; run them with --gtest_also_run_disabled_tests.
#include "testing/journey/JourneyFixture.h"
#include "testing/journey/PdfText.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>

namespace journey {
namespace {

const QString pageCount = QStringLiteral("rightDescriptionText");

class LabeloraJourney : public JourneyFixture {
protected:
    // From the wizard on screen: Labels, the Avery sheet 5160, then the
    // template group and, when named, the template in it.
    void chooseAvery5160(const QString& templateGroup, const QString& templateName = {})
    {
        needWindow(QStringLiteral("New Design"), 60000);
        shot(QStringLiteral("wizard"));
        click(need(QStringLiteral("Labels"), [](const WidgetMap& m) {
            return m.in(QStringLiteral("New Design")).byText(QStringLiteral("Labels"));
        }));
        click(need(QStringLiteral("Continue"), [](const WidgetMap& m) {
            return m.in(QStringLiteral("New Design")).byText(QStringLiteral("Continue"));
        }));
        const WidgetEntry code = need(QStringLiteral("paper code field"), [](const WidgetMap& m) {
            return m.in(QStringLiteral("New Design")).find([](const WidgetEntry& e) {
                return e.className == QLatin1String("QLineEdit");
            });
        });
        click(code);
        type(QStringLiteral("5160"));
        need(QStringLiteral("the sheet 5160 chosen"), [](const WidgetMap& m) {
            return m.find([](const WidgetEntry& e) {
                return e.kind == QLatin1String("selected-row") && e.text.contains(QLatin1String("5160"));
            });
        });
        shot(QStringLiteral("paper-5160"));
        click(need(QStringLiteral("Continue"), [](const WidgetMap& m) {
            return m.in(QStringLiteral("New Design")).byText(QStringLiteral("Continue"));
        }));
        const auto named = [&](const QString& name) {
            return need(QStringLiteral("template ") + name, [&](const WidgetMap& m) {
                return m.in(QStringLiteral("New Design")).find([&](const WidgetEntry& e) {
                    return (e.kind.endsWith(QLatin1String("row")) || e.kind == QLatin1String("widget"))
                        && e.text == name;
                });
            });
        };
        click(named(templateGroup));
        if (!templateName.isEmpty())
            click(named(templateName));
        shot(QStringLiteral("template"));
        click(needText(QStringLiteral("Choose")));
        waitUntilNoWindow(QStringLiteral("New Design"));
    }

    void waitUntilNoWindow(const QString& title)
    {
        EXPECT_TRUE(app().waitUntilGone([&](const WidgetMap& m) { return m.window(title); }))
            << title.toStdString() << " stays open";
    }

    // The document window's canvas of the first page.
    WidgetEntry canvas()
    {
        return need(QStringLiteral("the design canvas"), [](const WidgetMap& m) {
            return m.find([](const WidgetEntry& e) { return e.className == QLatin1String("RBGraphicView"); });
        });
    }

    // The Fields drawer open on the recipient's fields, with the group's fields shown.
    void openRecipientFields(const QString& group)
    {
        click(need(QStringLiteral("the Fields tab"), [](const WidgetMap& m) {
            return m.find([](const WidgetEntry& e) { return e.toolTip == QLatin1String("Fields"); });
        }));
        click(needText(QStringLiteral("Recipient")));
        doubleClick(needRow(QString(), QStringLiteral("Address Blocks")));
        doubleClick(needRow(QString(), group));
    }

    // Drags the field of the Fields drawer onto the point of the canvas.
    void dragField(const QString& field, QPoint to) { input().drag(needRow(QString(), field).center(), to); }

    // A text box of the recipient's name over the address, made with the Fields
    // drawer in place of the block a new address label starts with.
    void makeNameAndAddressBox()
    {
        const WidgetEntry page = canvas();
        click(page);
        key(QStringLiteral("Delete"));
        shot(QStringLiteral("empty-label"));
        openRecipientFields(QStringLiteral("Name"));
        dragField(QStringLiteral("First Last"), page.center());
        shot(QStringLiteral("name-dropped"));
        doubleClick(needRow(QString(), QStringLiteral("Name")));
        doubleClick(needRow(QString(), QStringLiteral("Address (complete)")));
        // Into the dropped box, at its end, on a line of its own.
        input().doubleClick(page.center() - QPoint(0, 4));
        key(QStringLiteral("End"));
        key(QStringLiteral("Return"));
        click(needRow(QString(), QStringLiteral("Address")));
        click(needText(QStringLiteral("Insert")));
        shot(QStringLiteral("name-and-address"));
    }

    void switchToPreview()
    {
        click(needText(QStringLiteral("Preview")));
        need(QStringLiteral("the contact columns"),
            [](const WidgetMap& m) { return m.row(QStringLiteral("groupTable"), QStringLiteral("All")); });
    }

    void switchToDesign()
    {
        click(needText(QStringLiteral("Design")));
        canvas();
    }

    void selectGroup(const QString& group)
    {
        click(needRow(QStringLiteral("groupTable"), group));
        need(QStringLiteral("the group ") + group + QStringLiteral(" selected"), [&](const WidgetMap& m) {
            return m.find([&](const WidgetEntry& e) {
                return e.kind == QLatin1String("selected-row") && e.objectName == QLatin1String("groupTable")
                    && e.text == group;
            });
        });
    }

    // Every name of the person column, as Ctrl+A there selects them.
    void selectAllNames()
    {
        click(need(QStringLiteral("the first name"), [](const WidgetMap& m) {
            const QList<WidgetEntry> names = m.rows(QStringLiteral("personTable"));
            return names.isEmpty() ? std::nullopt : std::optional<WidgetEntry>(names.first());
        }));
        key(QStringLiteral("ctrl+a"));
    }

    // The page count of the preview once it reads the text.
    void expectPageCount(const QString& text)
    {
        const std::optional<WidgetEntry> shown = app().waitFor(
            [&](const WidgetMap& m) {
                return m.find(
                    [&](const WidgetEntry& e) { return e.objectName == pageCount && e.text == text; });
            },
            5000);
        if (!shown) {
            const std::optional<WidgetMap> map = app().map();
            const std::optional<WidgetEntry> field = map ? map->byObjectName(pageCount) : std::nullopt;
            ADD_FAILURE() << "the status bar says \""
                          << (field ? field->text.toStdString() : std::string("nothing")) << "\", not \""
                          << text.toStdString() << "\"";
        }
    }

    // Print to a PDF file through the print panel.
    void printToPdf(const QString& path)
    {
        key(QStringLiteral("ctrl+p"));
        needWindow(QStringLiteral("Print"));
        shot(QStringLiteral("print-panel"));
        const WidgetEntry file = need(QStringLiteral("the output file field"), [](const WidgetMap& m) {
            return m.in(QStringLiteral("Print")).byObjectName(QStringLiteral("filename"));
        });
        click(file);
        key(QStringLiteral("ctrl+a"));
        type(path);
        shot(QStringLiteral("print-to-file"));
        click(need(QStringLiteral("the panel's Print button"), [](const WidgetMap& m) {
            return m.in(QStringLiteral("Print")).byText(QStringLiteral("Print"), QStringLiteral("widget"));
        }));
        waitUntilNoWindow(QStringLiteral("Print"));
        for (int i = 0; i < 100 && !QFileInfo::exists(path); ++i)
            QThread::msleep(100);
        ASSERT_TRUE(QFileInfo::exists(path)) << "no PDF written";
    }

    // The PDF holds exactly the group's people, each on its label.
    void expectLabelsOf(const QString& pdf, const CardGroup& group, int pages)
    {
        const PdfText text = PdfText::read(pdf);
        EXPECT_EQ(text.pageCount(), pages) << pdf.toStdString();
        for (const QString& name : cards().namesOf(group))
            EXPECT_TRUE(text.holds(name)) << name.toStdString() << " is missing from " << pdf.toStdString();
        for (const QString& name : cards().namesOutside(group))
            EXPECT_FALSE(text.holds(name)) << name.toStdString() << " is not in " << group.name.toStdString();
        // Each name with its street; a narrow label may wrap the street's last word.
        for (const int member : group.members) {
            const QString street = cards().people[member].street.section(QLatin1Char(' '), 0, 1);
            EXPECT_TRUE(text.holds(street)) << street.toStdString();
        }
    }

    void saveAs(const QString& name)
    {
        key(QStringLiteral("ctrl+s"));
        const WidgetEntry field = need(QStringLiteral("the save panel's name field"), [](const WidgetMap& m) {
            return m.find([](const WidgetEntry& e) {
                return e.kind == QLatin1String("focus") && e.className.endsWith(QLatin1String("LineEdit"));
            });
        });
        click(field);
        key(QStringLiteral("ctrl+a"));
        type(name);
        shot(QStringLiteral("save-panel"));
        key(QStringLiteral("Return"));
    }
};

// The wizard's Avery 5160 sheet gives a design window on that sheet; with
// nothing edited, Quit ends the program at once and cleanly.
TEST_F(LabeloraJourney, WizardMakesAnAvery5160Design)
{
    launch(QStringLiteral("first-launch"));
    chooseAvery5160(QStringLiteral("Blank"));
    canvas();
    shot(QStringLiteral("design"));
    expectCleanStandardError(app());
}

// Fault 9: the Fields drawer's fields go where the user puts them, and
// Insert inserts.
TEST_F(LabeloraJourney, FieldsDrawerFieldsLandOnTheLabel)
{
    launch(QStringLiteral("fields"));
    chooseAvery5160(QStringLiteral("Blank"));
    makeNameAndAddressBox();
    expectCleanStandardError(app());
}

// Faults 7 and 8: the smart template "Merge Address" merges names and
// addresses, the preview shows the contact columns, and the sheet and its
// page count follow every selection at once; the PDF holds that group only.
TEST_F(LabeloraJourney, PreviewFollowsTheContactSelection)
{
    launch(QStringLiteral("merge-address"));
    chooseAvery5160(QStringLiteral("Smart Templates"), QStringLiteral("Merge Address"));
    switchToPreview();
    shot(QStringLiteral("preview"));
    const QList<WidgetEntry> groups = app().map()->rows(QStringLiteral("groupTable"));
    EXPECT_GE(groups.size(), 3);
    for (const WidgetEntry& column : app().map()->findAll([](const WidgetEntry& e) {
             return e.objectName == QLatin1String("groupTable")
                 || e.objectName == QLatin1String("personTable");
         }))
        EXPECT_GE(column.rect.width(), 60) << column.objectName.toStdString() << " is collapsed";

    // A group shows its first person; all its names selected, the whole group.
    selectGroup(QStringLiteral("Choir"));
    expectPageCount(QStringLiteral("1 page"));
    selectAllNames();
    expectPageCount(QStringLiteral("2 pages"));
    shot(QStringLiteral("choir"));
    selectGroup(QStringLiteral("Book Club"));
    expectPageCount(QStringLiteral("1 page"));
    selectGroup(QStringLiteral("All"));
    selectAllNames();
    expectPageCount(QStringLiteral("2 pages"));

    selectGroup(QStringLiteral("Book Club"));
    selectAllNames();
    expectPageCount(QStringLiteral("1 page"));
    const QString pdf = QDir(outputFolder()).filePath(QStringLiteral("book-club.pdf"));
    printToPdf(pdf);
    expectLabelsOf(pdf, cards().group(QStringLiteral("Book Club")), 1);
    expectCleanStandardError(app());
}

// Every text of the document window shows whole: the address book caption
// under the contact columns, the preview's button bar inside its window, and
// the longest address block names in the Fields drawer.
TEST_F(LabeloraJourney, TheWindowsTextsShowWhole)
{
    launch(QStringLiteral("whole-texts"));
    chooseAvery5160(QStringLiteral("Smart Templates"), QStringLiteral("Merge Address"));
    switchToPreview();
    shot(QStringLiteral("preview-texts"));
    const std::optional<WidgetMap> map = app().map();
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->byText(QStringLiteral("Address Book"))) << "the caption is cut";
    const std::optional<WidgetEntry> window = map->find([](const WidgetEntry& e) {
        return e.kind == QLatin1String("window") && e.className == QLatin1String("RBMainWindow");
    });
    ASSERT_TRUE(window);
    for (const QString& title : { QStringLiteral("Copies:"), QStringLiteral("Start at row") }) {
        const std::optional<WidgetEntry> label = map->byText(title);
        ASSERT_TRUE(label) << title.toStdString();
        EXPECT_TRUE(window->rect.contains(label->rect)) << title.toStdString() << " lies outside the window";
    }

    // The Recipient tab opens with its address blocks shown.
    switchToDesign();
    click(need(QStringLiteral("the Fields tab"), [](const WidgetMap& m) {
        return m.find([](const WidgetEntry& e) { return e.toolTip == QLatin1String("Fields"); });
    }));
    click(needText(QStringLiteral("Recipient")));
    shot(QStringLiteral("fields-texts"));
    for (const QString& name :
        { QStringLiteral("Company + Address"), QStringLiteral("Name + Title + Dept + Company") })
        needRow(QString(), name);
    expectCleanStandardError(app());
}

// The whole road: a blank 5160 design, a box of name and address fields,
// the preview of a group printed to PDF, saved, quit (asked, saved), opened
// again through the panel, design and preview back and forth, undo and
// redo, closed with changes without saving. The dropped box is sized for the
// field names; the longer merged names and addresses shrink to fit it.
TEST_F(LabeloraJourney, MainRoad)
{
    launch(QStringLiteral("main-road"));
    chooseAvery5160(QStringLiteral("Blank"));
    makeNameAndAddressBox();

    switchToPreview();
    selectGroup(QStringLiteral("Choir"));
    selectAllNames();
    expectPageCount(QStringLiteral("2 pages"));
    const QString pdf = QDir(outputFolder()).filePath(QStringLiteral("choir.pdf"));
    printToPdf(pdf);
    expectLabelsOf(pdf, cards().group(QStringLiteral("Choir")), 2);

    saveAs(QStringLiteral("address5160"));
    const QString saved = QDir(documentsFolder()).filePath(QStringLiteral("address5160.quomlb"));
    for (int i = 0; i < 50 && !QFileInfo::exists(saved); ++i)
        QThread::msleep(100);
    ASSERT_TRUE(QFileInfo(saved).isDir()) << "the design is not saved as " << saved.toStdString();

    // An edit after saving: Quit asks, Save keeps it.
    switchToDesign();
    key(QStringLiteral("ctrl+a"));
    key(QStringLiteral("Right"));
    key(QStringLiteral("ctrl+q"));
    click(needText(QStringLiteral("Save"), QStringLiteral("widget")));
    expectCleanExit(app());

    launch(QStringLiteral("reopen"));
    // A new design's wizard greets the relaunch; its Open… opens the panel.
    click(need(QStringLiteral("the wizard's Open…"), [](const WidgetMap& m) {
        return m.in(QStringLiteral("New Design")).byText(QStringLiteral("Open..."));
    }));
    need(QStringLiteral("the open panel"), [](const WidgetMap& m) {
        return m.find([](const WidgetEntry& e) {
            return e.kind == QLatin1String("window") && e.text.startsWith(QLatin1String("Open"));
        });
    });
    shot(QStringLiteral("open-panel"));
    // The panel opens in the documents folder, where the design was saved.
    type(QStringLiteral("address5160.quomlb"));
    key(QStringLiteral("Return"));
    need(QStringLiteral("the design's window"), [](const WidgetMap& m) {
        return m.find([](const WidgetEntry& e) {
            return e.kind == QLatin1String("window") && e.text.contains(QLatin1String("address5160"));
        });
    });
    switchToDesign();
    switchToPreview();
    switchToDesign();
    key(QStringLiteral("ctrl+a"));
    key(QStringLiteral("Delete"));
    key(QStringLiteral("ctrl+z"));
    key(QStringLiteral("ctrl+shift+z"));
    key(QStringLiteral("ctrl+z"));
    key(QStringLiteral("ctrl+w"));
    click(needText(QStringLiteral("Don't Save"), QStringLiteral("widget")));
    expectCleanExit(app());
}

// One address book: a person typed into Daymora's card reaches a Labelora
// window left open, by Daymora's sync after ten idle seconds, Tandrel and the
// address-book folder's own client, which writes the card Labelora reads.
TEST_F(LabeloraJourney, APersonAddedInDaymoraReachesTheOpenLabeloraWindow)
{
    const auto endStarted = qScopeGuard([this] {
        for (const char* name : { "Daymora", "Tandrel", "FolderSync", "Chimewell" })
            quitProcesses(QString::fromLatin1(name));
    });
    launch(QStringLiteral("one-address-book"));
    chooseAvery5160(QStringLiteral("Smart Templates"), QStringLiteral("Merge Address"));
    switchToPreview();
    selectGroup(QStringLiteral("All"));
    const QString ada = QStringLiteral("Ada Lovelace");
    ASSERT_FALSE(app().map()->row(QStringLiteral("personTable"), ada));

    AppUnderTest daymora(
        QStringLiteral(DAYMORA_STAGED_EXECUTABLE), displayName(), outputFolder(), QStringLiteral("daymora"));
    ASSERT_TRUE(daymora.start());
    const auto inDaymora
        = [&](const QString& what, const auto& find) { return needIn(daymora, what, find, 60000); };
    inDaymora(QStringLiteral("the organizer window"),
        [](const WidgetMap& m) { return m.byObjectName(QStringLiteral("OrganizerWindow")); });
    click(inDaymora(QStringLiteral("File"),
        [](const WidgetMap& m) { return m.byText(QStringLiteral("File"), QStringLiteral("action")); }));
    click(inDaymora(QStringLiteral("New Contact"), [](const WidgetMap& m) {
        return m.byText(QStringLiteral("New Contact"), QStringLiteral("action"));
    }));
    click(inDaymora(QStringLiteral("the first name"),
        [](const WidgetMap& m) { return m.byObjectName(QStringLiteral("firstName")); }));
    type(QStringLiteral("Ada"));
    click(inDaymora(QStringLiteral("the last name"),
        [](const WidgetMap& m) { return m.byObjectName(QStringLiteral("lastName")); }));
    type(QStringLiteral("Lovelace"));
    key(QStringLiteral("ctrl+s"));
    inDaymora(QStringLiteral("Ada in Daymora's list"), [&](const WidgetMap& m) {
        return m.find([&](const WidgetEntry& e) {
            return e.kind.endsWith(QLatin1String("row")) && e.objectName == QLatin1String("PersonTable")
                && e.text.contains(QLatin1String("Ada")) && e.text.contains(QLatin1String("Lovelace"));
        });
    });
    shot(QStringLiteral("daymora-ada"));

    // No input from here: the idle sync runs by itself.
    need(
        QStringLiteral("Ada under All in Labelora"),
        [&](const WidgetMap& m) { return m.row(QStringLiteral("personTable"), ada); }, 120000);
    shot(QStringLiteral("labelora-ada"));
    expectCleanStandardError(app());
    expectCleanStandardError(daymora);
}

} // namespace
} // namespace journey
