// From Daymora's contacts to labels in Labelora: the user selects people in
// the contacts tab, picks Label from the toolbar's print pop-up, confirms the
// notice, and the staged Labelora that Daymora starts opens a new design with
// exactly those people to merge; the design is untitled, so saving it asks
// for a name.
#include "testing/journey/JourneyFixture.h"

#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace journey {
namespace {

// Only names are saved for these people; the rows, the merge and the checks all go by name.
struct Person {
    const char* first;
    const char* last;
};

// Ahead of the address book's people in every order, so that all three rows show.
const Person localPeople[] = { { "Aada", "Aaberg" }, { "Aaron", "Aalto" }, { "Abby", "Abbott" } };

// Two programs are at work here. app() is Daymora, read with need and its relatives, while the
// Labelora it starts is read through the probe at _startedProbe with needInStarted. Keys and
// clicks go to the display and serve both.
class DaymoraLabelsJourney : public JourneyFixture {
protected:
    void SetUp() override
    {
        JourneyFixture::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked about before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The programs Daymora starts listen at a probe of their own.
        _startedProbe = QDir(QDir::tempPath()).filePath(QStringLiteral("probe-started-by-daymora"));
        // Set in the test's own environment before Daymora is launched, because a child process
        // gets its environment when it starts.
        qputenv("SUITE_WIDGET_PROBE_OF_STARTED", _startedProbe.toLocal8Bit());
    }
    void TearDown() override
    {
        // Removed so that programs launched by later tests in the same process do not inherit it.
        qunsetenv("SUITE_WIDGET_PROBE_OF_STARTED");
        JourneyFixture::TearDown();
        // Labelora was started by Daymora and not by the fixture, so it is ended by name, as
        // Chimewell is.
        quitProcesses(QStringLiteral("Labelora"));
        quitProcesses(QStringLiteral("Chimewell"));
    }

    // Three people of the local library, beside the address book's.
    static void saveLocalPeople()
    {
        const QString folder = QFileInfo(QKLibraryManager::localLibraryPath()).absolutePath();
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QKLibrary library(QKLibraryManager::localLibraryPath(), QStringLiteral("Local"), QKContactsModelMask);
        ASSERT_TRUE(library.connectWithError(nullptr));
        for (const Person& p : localPeople) {
            auto person = std::make_shared<QKPerson>();
            person->setValue(QString::fromLatin1(p.first), QKFirstNameProperty);
            person->setValue(QString::fromLatin1(p.last), QKLastNameProperty);
            // ASSERT leaves only this helper, which has to return void for it.
            ASSERT_TRUE(library.addRecord(person));
        }
        ASSERT_TRUE(library.save());
    }

    // What the program Daymora started shows, polled until it matches and stands still.
    WidgetEntry needInStarted(const QString& what,
        const std::function<std::optional<WidgetEntry>(const WidgetMap&)>& find, int milliseconds = 60000)
    {
        // The loop tests the deadline at its end, so the program is asked at least once however
        // short the time.
        const QDeadlineTimer deadline(milliseconds);
        std::optional<WidgetEntry> previous;
        std::optional<WidgetMap> last;
        do {
            if ((last = WidgetMap::query(_startedProbe))) {
                std::optional<WidgetEntry> found = find(*last);
                // Two sightings in a row must have the same rectangle, so a click does not miss
                // something still moving. With tops at 300, 280 and 280, the third look returns.
                if (found && previous && found->rect == previous->rect)
                    return *found;
                // A look that finds nothing clears the earlier sighting, so the entry has to be
                // seen twice again. A probe that does not answer, as before the program is up,
                // leaves it as it was.
                previous = found;
            }
            QThread::msleep(150);
        } while (!deadline.hasExpired());
        shot(QStringLiteral("missing-in-labelora"));
        // Writes down the widgets of the last look, if the probe answered it, so that a failure
        // can be studied afterwards.
        if (last) {
            QFile listing(QDir(outputFolder()).filePath(QStringLiteral("labelora.widgets.txt")));
            if (listing.open(QIODevice::WriteOnly))
                listing.write(last->describe().toUtf8());
        }
        // The standard error quoted is that of Daymora, which app() stands for, cut to its last
        // 4000 characters.
        ADD_FAILURE() << "not shown by the started program: " << what.toStdString() << "\nstandard error:\n"
                      << app().standardError().right(4000).toStdString();
        throw std::runtime_error("journey stopped");
    }

    // A single look without waiting; it is empty when the probe does not answer.
    std::optional<WidgetMap> startedMap() const { return WidgetMap::query(_startedProbe); }

private:
    QString _startedProbe;
};

TEST_F(DaymoraLabelsJourney, SelectedPeopleBecomeTheMergeOfANewLabeloraDesign)
{
    saveLocalPeople();
    launchProgram(QStringLiteral(DAYMORA_STAGED_EXECUTABLE), QStringLiteral("daymora"));
    needObject(QStringLiteral("OrganizerWindow"), 60000);

    // Two of the three: a click, then a control-click.
    const auto personRow = [this](const Person& p) {
        const QString first = QString::fromLatin1(p.first);
        const QString last = QString::fromLatin1(p.last);
        return need(QStringLiteral("the row of ") + first, [first, last](const WidgetMap& m) {
            return m.find([&](const WidgetEntry& e) {
                return e.kind.endsWith(QLatin1String("row")) && e.objectName == QLatin1String("PersonTable")
                    && e.text.contains(first) && e.text.contains(last);
            });
        });
    };
    // The first and third person are chosen and Aaron Aalto between them is left out, so a merge
    // that took everyone, or the whole range, would show.
    click(personRow(localPeople[0]));
    input().clickHolding(personRow(localPeople[2]).center(), QStringLiteral("ctrl"));
    // Waits until exactly two rows are selected, since the order is made from the selection.
    need(QStringLiteral("two selected people"), [](const WidgetMap& m) -> std::optional<WidgetEntry> {
        const QList<WidgetEntry> selected = m.findAll([](const WidgetEntry& e) {
            return e.kind == QLatin1String("selected-row") && e.objectName == QLatin1String("PersonTable");
        });
        return selected.size() == 2 ? std::optional(selected.first()) : std::nullopt;
    });
    shot(QStringLiteral("two-selected"));

    click(needObject(QStringLiteral("PrintFormsPopUp")));
    click(needText(QStringLiteral("Label"), QStringLiteral("action")));
    // The one-time notice before Labelora starts.
    needText(QStringLiteral("Daymora will now launch Labelora."));
    shot(QStringLiteral("notice"));
    click(needText(QStringLiteral("OK")));

    ASSERT_TRUE(waitForProcesses(QStringLiteral("Labelora"), 1, 60000)) << "Daymora starts no Labelora";
    // Taking the first is valid only because the assertion above has just seen the process.
    const qint64 labelora = processesNamed(QStringLiteral("Labelora")).constFirst();
    // Compares the running program's file with the staged one, both with links resolved, so that
    // another Labelora on the machine does not pass for it.
    EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/exe").arg(labelora)).canonicalFilePath(),
        QFileInfo(QStringLiteral(LABELORA_STAGED_EXECUTABLE)).canonicalFilePath());
    // The order skips the wizard's kind: it opens on the label sheets.
    const auto inWizard = [](const WidgetMap& m) { return m.in(QStringLiteral("New Design")); };
    // Waits for the wizard's text field, which shows that the sheets' page is open. Looking only
    // inside the New Design window keeps other windows' fields out.
    needInStarted(QStringLiteral("the sheets of the new design"), [&](const WidgetMap& m) {
        return inWizard(m).find(
            [](const WidgetEntry& e) { return e.className == QLatin1String("QLineEdit"); });
    });
    shot(QStringLiteral("labelora-sheets"));
    click(needInStarted(QStringLiteral("the paper code field"), [&](const WidgetMap& m) {
        return inWizard(m).find(
            [](const WidgetEntry& e) { return e.className == QLatin1String("QLineEdit"); });
    }));
    type(QStringLiteral("5160"));
    // Typing the code must lead to a selected row that contains it before Continue is clicked.
    needInStarted(QStringLiteral("the sheet 5160 chosen"), [](const WidgetMap& m) {
        return m.find([](const WidgetEntry& e) {
            return e.kind == QLatin1String("selected-row") && e.text.contains(QLatin1String("5160"));
        });
    });
    click(needInStarted(QStringLiteral("Continue"),
        [&](const WidgetMap& m) { return inWizard(m).byText(QStringLiteral("Continue")); }));
    // Clicked in this order, each awaited in turn. Either may be a row or a plain widget, so both
    // kinds are accepted, but the text must match exactly.
    for (const char* name : { "Smart Templates", "Merge Address" }) {
        click(needInStarted(QString::fromLatin1(name), [&](const WidgetMap& m) {
            return inWizard(m).find([&](const WidgetEntry& e) {
                return (e.kind.endsWith(QLatin1String("row")) || e.kind == QLatin1String("widget"))
                    && e.text == QLatin1String(name);
            });
        }));
    }
    click(needInStarted(
        QStringLiteral("Choose"), [](const WidgetMap& m) { return m.byText(QStringLiteral("Choose")); }));

    // The design window merges the order's people: its group holds the two, and one sheet.
    needInStarted(
        QStringLiteral("the untitled design alone"), [](const WidgetMap& m) -> std::optional<WidgetEntry> {
            // The design window counts only once the wizard is gone, so that the next clicks do
            // not land on the wizard.
            if (m.window(QStringLiteral("New Design")))
                return std::nullopt;
            return m.find([](const WidgetEntry& e) {
                return e.kind == QLatin1String("window") && e.text.startsWith(QLatin1String("Untitled"));
            });
        });
    const std::optional<WidgetMap> design = startedMap();
    ASSERT_TRUE(design);
    // Preview is clicked only when the order's group is not already listed.
    if (!design->row(QStringLiteral("groupTable"), QStringLiteral("Daymora")))
        click(needInStarted(QStringLiteral("Preview"),
            [](const WidgetMap& m) { return m.byText(QStringLiteral("Preview")); }));
    click(needInStarted(QStringLiteral("the order's group"),
        [](const WidgetMap& m) { return m.row(QStringLiteral("groupTable"), QStringLiteral("Daymora")); }));
    // Compared without sorting, so both the order and the number of names matter: Aaron Aalto in
    // the list, or the two names swapped, would not match.
    const QStringList ordered { QStringLiteral("Aada Aaberg"), QStringLiteral("Abby Abbott") };
    needInStarted(
        QStringLiteral("the two ordered people"), [&](const WidgetMap& m) -> std::optional<WidgetEntry> {
            // The group must be the selected one, so that the names listed are known to be its
            // members and not those of another group.
            const bool groupSelected = m.find([](const WidgetEntry& e) {
                                            return e.kind == QLatin1String("selected-row")
                                                && e.objectName == QLatin1String("groupTable")
                                                && e.text == QLatin1String("Daymora");
                                        }).has_value();
            QStringList names;
            for (const WidgetEntry& row : m.rows(QStringLiteral("personTable")))
                names.append(row.text);
            if (!groupSelected || names != ordered)
                return std::nullopt;
            return m.rows(QStringLiteral("personTable")).constFirst();
        });
    // Both names selected, both labels on the one sheet.
    click(needInStarted(QStringLiteral("the first ordered name"),
        [&](const WidgetMap& m) { return m.row(QStringLiteral("personTable"), ordered.first()); }));
    // The click on the first name puts the keyboard focus in the person table, so that select-all
    // applies to its rows.
    key(QStringLiteral("ctrl+a"));
    needInStarted(
        QStringLiteral("both names selected"), [](const WidgetMap& m) -> std::optional<WidgetEntry> {
            const QList<WidgetEntry> selected = m.findAll([](const WidgetEntry& e) {
                return e.kind == QLatin1String("selected-row")
                    && e.objectName == QLatin1String("personTable");
            });
            return selected.size() == 2 ? std::optional(selected.first()) : std::nullopt;
        });
    needInStarted(QStringLiteral("one page"), [](const WidgetMap& m) {
        return m.find([](const WidgetEntry& e) {
            return e.objectName == QLatin1String("rightDescriptionText") && e.text == QLatin1String("1 page");
        });
    });
    // The checks above read the program's own account of its widgets; this one asks the screen
    // whether the window is really there.
    EXPECT_TRUE(waitForScreenWindow(QStringLiteral("Untitled"), 10000))
        << "no Labelora design window on the screen";
    shot(QStringLiteral("labelora-merge"));

    // Saving the design opened from the order asks where; cancelled, nothing is saved.
    key(QStringLiteral("ctrl+s"));
    // The panel's appearance is the point: a design that already had a file would be saved without
    // asking for a name.
    needInStarted(QStringLiteral("the save panel"),
        [](const WidgetMap& m) { return m.window(QStringLiteral("Save As\u2026")); });
    shot(QStringLiteral("labelora-save-panel"));
    key(QStringLiteral("Escape"));
    needInStarted(
        QStringLiteral("the save panel gone"), [](const WidgetMap& m) -> std::optional<WidgetEntry> {
            // The panel must be gone and the title must still begin with "Untitled", which shows
            // that cancelling gave the design no name.
            if (m.window(QStringLiteral("Save As\u2026")))
                return std::nullopt;
            return m.find([](const WidgetEntry& e) {
                return e.kind == QLatin1String("window") && e.text.startsWith(QLatin1String("Untitled"));
            });
        });
    // Covers Daymora only, whose output is checked without quitting it first. Labelora is ended in
    // TearDown.
    expectCleanStandardError(app());
}

} // namespace
} // namespace journey
