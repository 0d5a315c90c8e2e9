/*
 * Exercises the calendar theme editor through its table, its buttons and its click handlers. Each
 * test starts from emptied user defaults; the editor then changes the themes, and the tests
 * compare two views of the result: the names in the defaults file and the rows of the table. The
 * fixture also counts theme change notifications, which show whether an edit touched the current
 * theme.
 */
#include "Organizer/Source/calendar-exchange/LWCalendarThemeEditWindowController.h"

#include "Organizer/Source/shell/LWPreferences.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

class ThemeEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The main bundle is pointed at the source tree's resources before any editor is created.
        platform::Bundle::setMainBundle(
            platform::Bundle::withPath(QStringLiteral(SUITE_TEST_DATA_DIR "/../../../../resources")));
        platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
        // The defaults are shared by the whole process, so themes stored by an earlier test would
        // otherwise show up here. The keys are collected into a list first, so removing entries
        // does not disturb the loop.
        for (const QString& key : defaults.dictionaryRepresentation().keys())
            defaults.removeObjectForKey(key);
        platform::NotificationCenter::defaultCenter().addObserver(
            this, LWPCCTCNotification, nullptr, [this](const platform::Notification&) { ++themeChanges; });
    }
    // The observer's callback captures the fixture, which is destroyed after each test, so it has
    // to be unregistered here.
    void TearDown() override { platform::NotificationCenter::defaultCenter().removeObserver(this); }

    // As the defaults file holds them.
    QStringList storedNames() const
    {
        // Synchronizing first writes pending changes out; the names are then parsed from the file
        // itself, in stored order, so a change that stayed in memory would be noticed.
        platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
        EXPECT_TRUE(defaults.synchronize());
        const QVariantMap file = platform::propertyListFromFile(defaults.filePath()).toMap();
        QStringList names;
        for (const QVariant& entry : file.value(QStringLiteral("CalendarThemeArray")).toList())
            names.append(entry.toMap().value(QStringLiteral("ThemeName")).toString());
        return names;
    }
    QStringList rows(const LWCalendarThemeEditWindowController& editor) const
    {
        QStringList titles;
        for (int row = 0; row < editor.table()->rowCount(); ++row)
            titles.append(editor.table()->item(row, 0)->text());
        return titles;
    }
    // Gives -1 when no row has exactly this title. Rows can move after an add or a rename, so the
    // tests look the row up again each time.
    int rowOf(const LWCalendarThemeEditWindowController& editor, const QString& title) const
    {
        return int(rows(editor).indexOf(title));
    }

    int themeChanges = 0;
};

} // namespace

TEST_F(ThemeEditor, AFreshHomeStoresTheTwoFixedThemes)
{
    // Creating the editor is enough to store the two themes; nothing is clicked.
    LWCalendarThemeEditWindowController editor;
    EXPECT_EQ(rows(editor), (QStringList { "Default", "Print" }));
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    ASSERT_TRUE(defaults.synchronize());
    // Shows that the defaults live under the configured home, not in some other settings folder.
    EXPECT_TRUE(defaults.filePath().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
    const QVariantList stored = platform::propertyListFromFile(defaults.filePath())
                                    .toMap()
                                    .value(QStringLiteral("CalendarThemeArray"))
                                    .toList();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(
        stored.at(0).toMap(), (QVariantMap { { QStringLiteral("ThemeName"), QStringLiteral("Default") } }));
    EXPECT_EQ(stored.at(1).toMap().value(QStringLiteral("ThemeName")), QStringLiteral("Print"));
    EXPECT_EQ(stored.at(1).toMap().size(), 1 + 13); // nine settings, four of them fonts of two entries
}

TEST_F(ThemeEditor, AddTakesTheFirstFreeNumber)
{
    LWCalendarThemeEditWindowController editor;
    editor.addClicked();
    editor.addClicked();
    EXPECT_EQ(storedNames(), (QStringList { "Default", "Print", "NewTheme1", "NewTheme2" }));
    // The added theme is left selected, which is also why the delete button is enabled.
    EXPECT_EQ(editor.table()->selectedItems().first()->text(), QStringLiteral("NewTheme2"));
    EXPECT_TRUE(editor.deleteButton()->isEnabled());
    // Renaming NewTheme1 frees its number. The next add takes 1 again although NewTheme2 exists,
    // and the one after that takes 3. In storage a new theme goes to the end, whereas the table is
    // in name order.
    editor.renameThemeAtRow(rowOf(editor, "NewTheme1"), QStringLiteral("Work"));
    editor.addClicked();
    EXPECT_EQ(storedNames(), (QStringList { "Default", "Print", "Work", "NewTheme2", "NewTheme1" }));
    editor.addClicked();
    EXPECT_EQ(storedNames().last(), QStringLiteral("NewTheme3"));
    EXPECT_EQ(
        rows(editor), (QStringList { "Default", "NewTheme1", "NewTheme2", "NewTheme3", "Print", "Work" }));
    // Adding themes and renaming one that is not current must not announce a theme change.
    EXPECT_EQ(themeChanges, 0);
}

TEST_F(ThemeEditor, RenameIsRefusedOnlyForAnEqualName)
{
    LWCalendarThemeEditWindowController editor;
    editor.addClicked();
    // A name that another theme already has is refused and the old one stays. The comparison is
    // case-sensitive, so "print" is accepted next to "Print", and even an empty name is allowed.
    editor.renameThemeAtRow(rowOf(editor, "NewTheme1"), QStringLiteral("Print"));
    EXPECT_EQ(storedNames(), (QStringList { "Default", "Print", "NewTheme1" }));
    EXPECT_EQ(rowOf(editor, "NewTheme1"), 1);
    editor.renameThemeAtRow(rowOf(editor, "NewTheme1"), QStringLiteral("print"));
    EXPECT_EQ(storedNames(), (QStringList { "Default", "Print", "print" }));
    editor.renameThemeAtRow(rowOf(editor, "print"), QString());
    EXPECT_EQ(storedNames(), (QStringList { "Default", "Print", "" }));
    editor.renameThemeAtRow(rowOf(editor, ""), QStringLiteral("Named again"));
    EXPECT_EQ(storedNames(), (QStringList { "Default", "Print", "Named again" }));
}

TEST_F(ThemeEditor, TheFixedRowsAreLocked)
{
    LWCalendarThemeEditWindowController editor;
    for (const char* title : { "Default", "Print" }) {
        const int row = rowOf(editor, QString::fromLatin1(title));
        EXPECT_FALSE(editor.table()->item(row, 0)->flags() & Qt::ItemIsEditable);
        editor.table()->selectRow(row);
        EXPECT_FALSE(editor.deleteButton()->isEnabled());
        // The handlers are called directly, past the disabled button and the locked cell, to show
        // that they refuse the fixed themes themselves.
        editor.renameThemeAtRow(row, QStringLiteral("Other"));
        editor.deleteClicked();
    }
    EXPECT_EQ(storedNames(), (QStringList { "Default", "Print" }));
}

TEST_F(ThemeEditor, RenamingOrDeletingTheCurrentThemeMovesTheCurrentName)
{
    LWCalendarThemeEditWindowController editor;
    editor.addClicked();
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    preferences.setCurrentCalendarTheme(preferences.calendarThemeWithName(QStringLiteral("NewTheme1")));
    // Making the theme current may itself be announced, so the count restarts here and covers the
    // editor's actions alone.
    themeChanges = 0;

    editor.renameThemeAtRow(rowOf(editor, "NewTheme1"), QStringLiteral("Evenings"));
    EXPECT_EQ(preferences.currentCalendarTheme()->name(), QStringLiteral("Evenings"));
    EXPECT_EQ(themeChanges, 1);

    // Deletion acts on the selected row, so the renamed theme is selected first.
    editor.table()->selectRow(rowOf(editor, "Evenings"));
    ASSERT_TRUE(editor.deleteButton()->isEnabled());
    editor.deleteClicked();
    EXPECT_EQ(storedNames(), (QStringList { "Default", "Print" }));
    // With the current theme deleted, Default takes its place, and this counts as the second
    // change after the rename.
    EXPECT_EQ(preferences.currentCalendarTheme()->name(), QStringLiteral("Default"));
    EXPECT_EQ(themeChanges, 2);
    EXPECT_EQ(rows(editor), (QStringList { "Default", "Print" }));
    EXPECT_FALSE(editor.deleteButton()->isEnabled());
}

TEST_F(ThemeEditor, DeletingWhileANameIsEditedEndsTheEditFirst)
{
    LWCalendarThemeEditWindowController editor;
    editor.show();
    editor.addClicked();
    // Adding a theme opens its name for editing at once, and the cell editor is a child of the
    // table's viewport.
    auto* lineEdit = editor.table()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(lineEdit, nullptr);
    // "Aardvark" sorts before "NewTheme1", so finishing the edit could move the row. The delete
    // must still remove the theme being edited, leaving neither its old name nor its new one.
    lineEdit->setText(QStringLiteral("Aardvark"));
    editor.deleteClicked();
    EXPECT_EQ(storedNames(), (QStringList { "Default", "Print" }));
    EXPECT_EQ(rows(editor), (QStringList { "Default", "Print" }));
}
