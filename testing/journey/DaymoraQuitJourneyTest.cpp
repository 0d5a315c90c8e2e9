// Quitting Daymora with an edited note: the note's save sheet comes first,
// Cancel keeps the program and the note, and a second quit answered with
// Don't Save ends it without storing the note; a quit begun by closing the
// last organizer window and cancelled brings an organizer window back; the
// termination signal ends it without asking.
#include "testing/journey/JourneyFixture.h"

#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/foundation/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace journey {
namespace {

const QString noteWindowClass = QStringLiteral("LWNoteWindowController");
const QString typedText = QStringLiteral("Minutes of the call");

// Each journey stands on state written to disk before Daymora starts: one person in the local
// library and a toolbar layout with New Note in it. openAnEditedNote lays that down, launches the
// program and leaves a note window with unsaved text, from which the tests then quit in different
// ways.
class DaymoraQuitJourney : public JourneyFixture {
protected:
    void TearDown() override
    {
        // The base class first ends a Daymora that is still running; only then are the Chimewell
        // processes asked to quit and waited for.
        JourneyFixture::TearDown();
        quitProcesses(QStringLiteral("Chimewell"));
    }

    // One person of the local library, ahead of the address book's people.
    static void saveLocalPerson()
    {
        // localLibraryPath names the library itself, so its parent folder is what has to exist
        // before the library can be opened there. mkpath also succeeds when the folder is already
        // present.
        const QString folder = QFileInfo(QKLibraryManager::localLibraryPath()).absolutePath();
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The library object is local to this function, so it is destroyed before openAnEditedNote
        // goes on to launch Daymora.
        QKLibrary library(QKLibraryManager::localLibraryPath(), QStringLiteral("Local"), QKContactsModelMask);
        ASSERT_TRUE(library.connectWithError(nullptr));
        auto person = std::make_shared<QKPerson>();
        person->setValue(QStringLiteral("Aada"), QKFirstNameProperty);
        person->setValue(QStringLiteral("Aaberg"), QKLastNameProperty);
        ASSERT_TRUE(library.addRecord(person));
        ASSERT_TRUE(library.save());
    }

    // The user put New Note into the organizer window's toolbar.
    static void addNewNoteToTheToolbar()
    {
        platform::UserDefaults defaults(QStringLiteral("com.varimel.Daymora"));
        const QVariantList identifiers { QStringLiteral("LWToolbarViewTypeSegmentedIdentifier"),
            QStringLiteral("NSToolbarSeparatorItem"), QStringLiteral("LWToolbarNewNoteIdentifier"),
            QStringLiteral("NSToolbarFlexibleSpaceItem"), QStringLiteral("LWToolbarSearchIdentifier") };
        defaults.setObject(QVariantMap { { QStringLiteral("TB Item Identifiers"), identifiers } },
            QStringLiteral("NSToolbar Configuration LWOrganizer7ToolbarIdentifier"));
        // Written out here because Daymora is another process and can only find the layout at its
        // start if it has left this one.
        ASSERT_TRUE(defaults.synchronize());
    }

    // Gives nothing while no note window is shown, so it serves directly as the finder for need,
    // and inside other finders that must first know where the window is.
    static std::optional<WidgetEntry> noteWindow(const WidgetMap& m)
    {
        return m.find([](const WidgetEntry& e) {
            return e.kind == QLatin1String("window") && e.className == noteWindowClass;
        });
    }

    // The save sheet's button, inside the sheet.
    WidgetEntry needSheetButton(const QString& title)
    {
        // A button is accepted only if its whole rectangle lies inside the message box, since
        // another window may carry the same label. Without a sheet the finder gives nothing and
        // the wait goes on. Sheet and button are looked up in the same map, so their rectangles
        // belong to the same moment.
        return need(QStringLiteral("the save sheet's ") + title,
            [title](const WidgetMap& m) -> std::optional<WidgetEntry> {
                const std::optional<WidgetEntry> sheet = m.find([](const WidgetEntry& e) {
                    return e.kind == QLatin1String("window") && e.className == QLatin1String("QMessageBox");
                });
                if (!sheet)
                    return std::nullopt;
                return m.find([&](const WidgetEntry& e) {
                    return e.className == QLatin1String("QPushButton") && e.text == title
                        && sheet->rect.contains(e.rect);
                });
            });
    }

    // A new note of the one person, typed into.
    void openAnEditedNote()
    {
        // Library and toolbar layout must both be stored before the launch.
        saveLocalPerson();
        addNewNoteToTheToolbar();
        launchProgram(QStringLiteral(DAYMORA_STAGED_EXECUTABLE), QStringLiteral("daymora"));
        needObject(QStringLiteral("OrganizerWindow"), 60000);
        // The person is selected before New Note is clicked, so that the note is made for that
        // person.
        click(personRow());
        click(needText(QStringLiteral("New Note")));
        need(QStringLiteral("the note window"), noteWindow, 30000);
        // The text view is matched by its centre, not its whole rectangle, so one that reaches
        // past the window's edge still counts. The click puts the focus there for the typing that
        // follows.
        click(need(QStringLiteral("the note's text"), [](const WidgetMap& m) {
            const std::optional<WidgetEntry> window = noteWindow(m);
            return window ? m.find([&](const WidgetEntry& e) {
                return e.className == QLatin1String("QTextEdit") && window->rect.contains(e.rect.center());
            })
                          : std::nullopt;
        }));
        type(typedText);
    }

    WidgetEntry personRow()
    {
        return need(QStringLiteral("Aada's row"), [](const WidgetMap& m) {
            // The row's text need only contain the first name, so "Aada" also matches a row that
            // shows the full name "Aada Aaberg".
            return m.find([](const WidgetEntry& e) {
                return e.kind.endsWith(QLatin1String("row")) && e.objectName == QLatin1String("PersonTable")
                    && e.text.contains(QLatin1String("Aada"));
            });
        });
    }

    void quitFromTheOrganizerWindow()
    {
        // The kind "action" keeps the search to menu entries, so a widget that happens to show the
        // same text is not clicked.
        click(needText(QStringLiteral("File"), QStringLiteral("action")));
        click(needText(QStringLiteral("Quit Daymora"), QStringLiteral("action")));
    }
};

TEST_F(DaymoraQuitJourney, AnEditedNoteIsAskedAboutAtQuitCancelKeepsItAndDontSaveQuits)
{
    openAnEditedNote();
    shot(QStringLiteral("edited-note"));

    // Ctrl+Q in the note window itself.
    key(QStringLiteral("ctrl+q"));
    const WidgetEntry cancel = needSheetButton(QStringLiteral("Cancel"));
    // Looked up but not clicked: the sheet has to offer both answers before Cancel is tried.
    needSheetButton(QStringLiteral("Don't Save"));
    shot(QStringLiteral("save-sheet-at-quit"));
    click(cancel);
    // The sheet must have gone before the next checks mean anything; while it is up, Daymora is
    // running and the note is open whatever Cancel does.
    ASSERT_TRUE(app().waitUntilGone([](const WidgetMap& m) {
        return m.find([](const WidgetEntry& e) { return e.className == QLatin1String("QMessageBox"); });
    }));
    EXPECT_TRUE(app().isRunning()) << "Cancel keeps Daymora running";
    need(QStringLiteral("the note still open"), noteWindow);
    shot(QStringLiteral("cancelled"));

    // The second quit goes through the menu, so both the shortcut and the File menu are seen to
    // lead to the sheet.
    quitFromTheOrganizerWindow();
    click(needSheetButton(QStringLiteral("Don't Save")));
    expectCleanExit(app());

    // Nothing of the dropped note was stored.
    QKLibrary library(QKLibraryManager::localLibraryPath(), QStringLiteral("Local"),
        QKContactsModelMask | QKNotesModelMask);
    // Opened only after Daymora has ended, and with the notes model added to the mask, since the
    // notes are what is counted here.
    ASSERT_TRUE(library.connectWithError(nullptr));
    EXPECT_TRUE(library.notes().isEmpty());
}

TEST_F(DaymoraQuitJourney, ClosingTheLastOrganizerWindowAndCancellingBringsTheWindowBack)
{
    openAnEditedNote();
    // The typing left the note window in use; clicking the row returns to the organizer window,
    // whose File menu is wanted next.
    click(personRow());
    click(needText(QStringLiteral("File"), QStringLiteral("action")));
    click(needText(QStringLiteral("Close Window"), QStringLiteral("action")));
    click(needSheetButton(QStringLiteral("Cancel")));
    ASSERT_TRUE(app().waitUntilGone([](const WidgetMap& m) {
        return m.find([](const WidgetEntry& e) { return e.className == QLatin1String("QMessageBox"); });
    }));
    EXPECT_TRUE(app().isRunning()) << "Cancel keeps Daymora running";
    need(QStringLiteral("the note still open"), noteWindow);
    // The way back: an organizer window with the person's tab, from which to quit.
    needObject(QStringLiteral("OrganizerWindow"), 30000);
    // Finding the row again shows that the returned window lists the people, not merely that a
    // window exists.
    click(personRow());
    shot(QStringLiteral("window-back"));
    quitFromTheOrganizerWindow();
    // The note still holds its unsaved text after the cancelled close, so this quit asks again.
    click(needSheetButton(QStringLiteral("Don't Save")));
    expectCleanExit(app());
}

TEST_F(DaymoraQuitJourney, TheTerminationSignalEndsDaymoraWithoutWaitingOnASaveSheet)
{
    openAnEditedNote();
    shot(QStringLiteral("edited-note"));
    // No sheet is answered after this, so a Daymora that stopped to ask would outlast the wait in
    // expectCleanExit and fail there.
    app().terminate();
    expectCleanExit(app());
}

} // namespace
} // namespace journey
