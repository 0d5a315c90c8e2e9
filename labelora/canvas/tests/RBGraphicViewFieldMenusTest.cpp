/*
 * Drives the view's field and text type menus and the counter sheet, with no menu opened on
 * screen. The fixture places a text whose last three characters carry a field dictionary, tells
 * the view about it and asks for a menu. A presenter stub records the items and may trigger one by
 * its index. The tests then read the dictionary back from the text's attribute and look at the
 * undo manager. The stub has to be installed before a menu is displayed, and its destructor takes
 * it out again.
 */
#include "labelora/canvas/RBBlankPopUpButtonCell.h"
#include "labelora/canvas/RBCounterController.h"
#include "labelora/canvas/RBGraphicView.h"
#include "labelora/canvas/tests/RBGraphicViewTestSupport.h"

#include "labelora/model/RBTextArea.h"

#include "platform/appkit/ContextMenu.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/UndoManager.h"
#include "platform/text/TextStorage.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Texts of the merge-field menus, as the document window gives them.
class MenuController : public canvas_test::Controller {
public:
    using Controller::Controller;
    // Both the day and the format index go into the title, so a test can tell which of them an
    // item was built from: format 21 on 4 March 2026 gives "2026-03-04#21".
    QString dateStringForDate(const QDateTime& date, qint64 formatIndex) const override
    {
        return QStringLiteral("%1#%2").arg(date.date().toString(Qt::ISODate)).arg(formatIndex);
    }
    // The time itself is ignored, so these titles depend on the format index alone.
    QString timeStringForDate(const QDateTime&, qint64 formatIndex) const override
    {
        return QStringLiteral("time%1").arg(formatIndex);
    }
    QString phoneFormatStringAtIndex(qint64 index) const override { return QStringLiteral("format%1").arg(index); }
    // Keeps its arguments for the tests, in mutable members because the method is const. The
    // answer has two lines so that a box made for one line has to grow.
    platform::AttributedString preformattedAddressStringForFieldStr(const QString& name, bool isMyField) const override
    {
        asked = name;
        askedMine = isMyField;
        return platform::AttributedString(QStringLiteral("First Last\nCompany"));
    }
    mutable QString asked;
    mutable bool askedMine = false;
};

// Chooses an item of every menu shown (or none) and remembers the menu's items.
struct MenuChoice {
    // The index counts positions in menu.actions(), separators included. Without an index the menu
    // is recorded and closed with no choice.
    explicit MenuChoice(std::optional<qint64> index)
    {
        // The lambda holds this, so the object must stay alive and in place for as long as menus
        // can be shown.
        platform::setContextMenuPresenter([this, index](QMenu& menu, QWidget*, const QPointF&) {
            titles.clear();
            checked = -1;
            const QList<QAction*> actions = menu.actions();
            for (qsizetype i = 0; i < actions.size(); ++i) {
                // A separator is recorded as "-" rather than skipped, which keeps positions in
                // titles equal to action indexes.
                titles.append(actions[i]->isSeparator() ? QStringLiteral("-") : actions[i]->text());
                // If several items were checked, the last would be remembered; -1 stands for none.
                if (actions[i]->isChecked())
                    checked = i;
            }
            active = menu.activeAction() ? actions.indexOf(menu.activeAction()) : -1;
            // Triggered only after everything is recorded, so what the action does cannot alter
            // the recorded state. An index past the end chooses nothing.
            if (index && *index < actions.size())
                actions[*index]->trigger();
        });
    }
    // An empty presenter replaces the lambda, which would otherwise point at a destroyed object.
    ~MenuChoice() { platform::setContextMenuPresenter({}); }
    QStringList titles;
    qint64 checked = -1;
    qint64 active = -1;
};

// Builds the text with a field, shows a menu for it and keeps what the menu contained. The scene
// base supplies the document, view, controller and undo manager.
class FieldMenusTest : public ::testing::Test, public canvas_test::CanvasScene<MenuController> {
protected:
    // Widgets waiting for deleteLater are deleted here, while the scene still exists: this body
    // runs before the base class destructors.
    ~FieldMenusTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // "Call " followed by a three-character field with the dictionary.
    std::shared_ptr<RBTextArea> textWithField(const QVariantMap& field)
    {
        auto text = std::make_shared<RBTextArea>();
        text->setBounds(QRectF(10, 10, 200, 40));
        document.insertGraphic(text, 0, 0, 0);
        platform::AttributedString contents(QStringLiteral("Call 555"));
        // "Call " takes indexes 0 to 4, so the range starts at 5 and its three characters are 5, 6
        // and 7.
        contents.addAttribute(ABSFieldAttributeName, field, { 5, 3 });
        text->setContents(contents);
        return text;
    }
    // The range must be the one set in textWithField. The view gets it as a string, beside the
    // dictionary.
    static QVariantMap entryFor(const QVariantMap& field)
    {
        return { { "RBFieldRange", platform::stringFromRange({ 5, 3 }) }, { "RBFieldDictionary", field } };
    }
    // Index 6 is the middle character of the field, so it is inside the range 5 to 7.
    static QVariantMap fieldOf(const RBTextArea& text)
    {
        return text.contents()->attributeAtIndex(ABSFieldAttributeName, 6).toMap();
    }
    // Sets the target, installs the presenter and shows the menu, in that order. The presenter
    // goes away on return, so its results are copied to members first. Fields without an
    // RBPropertyName need the property passed in.
    void choose(const std::shared_ptr<RBTextArea>& text, const QVariantMap& field, std::optional<qint64> index,
        const QString& property = {})
    {
        view.setTextMenuTarget(text, entryFor(field));
        MenuChoice choice(index);
        view.displayFieldMenuAtPoint(QPointF(20, 20), property.isEmpty() ? field.value("RBPropertyName").toString() : property);
        lastMenu = choice.titles;
        lastChecked = choice.checked;
        lastActive = choice.active;
    }

    QStringList lastMenu;
    qint64 lastChecked = -1;
    qint64 lastActive = -1;
};

// Formats follow a separator, so the item index has to be reduced by everything before them. The
// phone menu has its separator at 10, and item 13 is format 13 - 11 = 2. The fax menu has it at 3,
// and item 5 is format 5 - 4 = 1. Items before the separator set the identity index unchanged.
TEST_F(FieldMenusTest, ItemIndexesCountSeparatorsOnIdentityFields)
{
    struct Case {
        const char* property;
        qint64 index;
        const char* key;
        qint64 value;
    };
    const Case cases[] = {
        { "kABSIdentityPhoneProperty", 13, "RBPhoneFormatIndex", 2 },
        { "kABSIdentityPhoneProperty", 3, "RBIdentityFieldIndex", 3 },
        { "kABSIdentityFaxPhoneProperty", 5, "RBPhoneFormatIndex", 1 },
        { "kABSIdentityFaxPhoneProperty", 2, "RBIdentityFieldIndex", 2 },
        { "kABSIdentityAddressProperty", 4, "RBIdentityFieldIndex", 4 },
    };
    for (const Case& c : cases) {
        const QVariantMap field { { "RBPropertyName", c.property }, { "RBIdentityFieldIndex", 0 },
            { "RBPhoneFormatIndex", 0 } };
        const auto text = textWithField(field);
        choose(text, field, c.index);
        const QVariantMap changed = fieldOf(*text);
        EXPECT_EQ(changed.value(c.key).toLongLong(), c.value) << c.property << " " << c.index;
        // Choosing a format must leave the identity index at its starting 0.
        if (QLatin1String(c.key) == QLatin1String("RBPhoneFormatIndex"))
            EXPECT_EQ(changed.value("RBIdentityFieldIndex").toLongLong(), 0);
        EXPECT_EQ(undo().undoActionName(), "Change Field Format");
    }
}

// Identity field 4 is the active item, while the check mark belongs to the format: 11 + 2 = 13.
// The fax menu gives 4 + 1 = 5 in the same way.
TEST_F(FieldMenusTest, PhoneMenusCheckTheFormatAndANegativeOneKeepsTheSeparator)
{
    QVariantMap field { { "RBPropertyName", "kABSIdentityPhoneProperty" }, { "RBIdentityFieldIndex", 4 },
        { "RBPhoneFormatIndex", 2 } };
    choose(textWithField(field), field, std::nullopt);
    ASSERT_EQ(lastMenu.size(), 25);
    EXPECT_EQ(lastMenu[3], "Work");
    EXPECT_EQ(lastMenu[4], "Home");
    EXPECT_EQ(lastMenu[10], "-");
    EXPECT_EQ(lastChecked, 13);
    EXPECT_EQ(lastActive, 4);

    // Added to the first format position, -1 would give 11 - 1 = 10, which is the separator. It
    // must stay a separator, with no item checked.
    field["RBPhoneFormatIndex"] = -1;
    choose(textWithField(field), field, std::nullopt);
    ASSERT_EQ(lastMenu.size(), 25);
    EXPECT_EQ(lastMenu[10], "-");
    EXPECT_EQ(lastChecked, -1);

    field["RBPropertyName"] = "kABSIdentityFaxPhoneProperty";
    field["RBPhoneFormatIndex"] = 1;
    choose(textWithField(field), field, std::nullopt);
    ASSERT_EQ(lastMenu.size(), 18);
    EXPECT_EQ(lastMenu[3], "-");
    EXPECT_EQ(lastChecked, 5);
}

TEST_F(FieldMenusTest, DateAndTimeMenusShowTodayInEveryFormat)
{
    // A fixed clock makes the date titles predictable.
    view.setFieldMenuClock([] { return QDateTime(QDate(2026, 3, 4), QTime(9, 30)); });
    const QVariantMap date { { "RBDateFormatIndex", 21 } };
    choose(textWithField(date), date, std::nullopt, "date");
    ASSERT_EQ(lastMenu.size(), 23);
    // No separator comes before the formats here, so item index and format index are the same.
    EXPECT_EQ(lastActive, 21);
    EXPECT_EQ(lastMenu[21], "2026-03-04#21 (day of year)");
    EXPECT_EQ(lastMenu[0], "2026-03-04#0 (long system format)");
    EXPECT_EQ(lastMenu[5], "2026-03-04#5");

    const QVariantMap time { { "RBTimeFormatIndex", 1 } };
    const auto text = textWithField(time);
    choose(text, time, 4, "time");
    EXPECT_EQ(lastMenu, QStringList({ "time0 (system format)", "time1", "time2", "time3 (24 hour)", "time4 (24 hour)" }));
    EXPECT_EQ(fieldOf(*text).value("RBTimeFormatIndex").toLongLong(), 4);
}

TEST_F(FieldMenusTest, AMenuClosedWithoutAChoiceLeavesNoButtonAndChangesNothing)
{
    const QVariantMap field { { "RBPhoneFormatIndex", 3 } };
    const auto text = textWithField(field);
    // Comes after the text is built, so that canUndo speaks only of the menu.
    startFresh();
    choose(text, field, std::nullopt, "phone");
    EXPECT_NE(view.fieldMenuButton(), nullptr); // until the current event is over
    QCoreApplication::processEvents();
    EXPECT_EQ(view.fieldMenuButton(), nullptr);
    EXPECT_EQ(fieldOf(*text), field);
    EXPECT_FALSE(undo().canUndo());
}

// The entry still names the range 5 to 7, but the text now has two characters. Even a real choice
// must then leave the text alone and register no undo.
TEST_F(FieldMenusTest, AStaleRangeChangesNothing)
{
    const QVariantMap field { { "RBPhoneFormatIndex", 3 } };
    const auto text = textWithField(field);
    text->setContents(QStringLiteral("Hi")); // the field is gone
    startFresh();
    choose(text, field, 1, "phone");
    EXPECT_FALSE(undo().canUndo());
    EXPECT_EQ(text->contents()->string(), "Hi");
}

TEST_F(FieldMenusTest, ATextTypeChoiceIsOneUndoStepAndGrowsTheBox)
{
    auto box = std::make_shared<RBTextArea>();
    box->setBounds(QRectF(10, 10, 200, 20));
    box->setTextBoxType(1);
    document.insertGraphic(box, 0, 0, 0);
    box->setContents(QStringLiteral("Old text"));
    startFresh();
    // An empty entry is enough, because this menu replaces the whole text and not one field.
    view.setTextMenuTarget(box, {});
    // Made here and not through choose, which shows the field menu. It lives to the end of the
    // test, so its titles can be read directly.
    MenuChoice choice(3);
    view.displayTextTypeMenuAtPoint(QPointF(10, 10));
    ASSERT_EQ(choice.titles.size(), 12);
    EXPECT_EQ(choice.titles[8], "-");
    // The title of the chosen item is the field name the controller is asked for.
    EXPECT_EQ(controller.asked, choice.titles[3]);
    EXPECT_TRUE(controller.askedMine);
    EXPECT_EQ(box->contents()->string(), "First Last\nCompany");
    EXPECT_GT(box->bounds().height(), 20);
    EXPECT_EQ(undo().undoActionName(), "Change Text Type");
    // The group is closed before undoing. One undo then has to bring back both the old text and
    // the old height of 20.
    undo().closeAutomaticGroup();
    ASSERT_TRUE(undo().undo());
    EXPECT_EQ(box->contents()->string(), "Old text");
    EXPECT_EQ(box->bounds(), QRectF(10, 10, 200, 20));
}

// The counter sheet.

class CounterTest : public FieldMenusTest {
protected:
    // Text and entry are kept as members because a test presses Save or Cancel after this call has
    // returned.
    void open(const QVariantMap& field)
    {
        text = textWithField(field);
        entry = entryFor(field);
        counter.customizeCounterField(entry, text, &view);
    }
    RBCounterController counter;
    std::shared_ptr<RBTextArea> text;
    QVariantMap entry;
};

// A dictionary without StartNumber and Increment disables both fields, and saving must not add
// those keys. The digits field is disabled because zeros are off, yet it still shows 6.
// RBTimeStamp, which the sheet does not edit, survives the save.
TEST_F(CounterTest, ATotalCountHasNoStartOrStep)
{
    const QVariantMap total { { "IncludeZeros", false }, { "NumDigits", 6 }, { "RBTimeStamp", "x" } };
    open(total);
    EXPECT_FALSE(counter._startNumberField->isEnabled());
    EXPECT_FALSE(counter._incrementField->isEnabled());
    EXPECT_FALSE(counter._leadingZerosButton->isChecked());
    EXPECT_FALSE(counter._numDigitsField->isEnabled());
    EXPECT_EQ(counter._numDigitsField->text(), "6");
    // No click is simulated: the action gets the button as its sender, and that decides what it
    // does.
    counter.counterSheetAction(counter._saveCounterButton);
    const QVariantMap saved = fieldOf(*text);
    EXPECT_FALSE(saved.contains("StartNumber"));
    EXPECT_FALSE(saved.contains("Increment"));
    EXPECT_EQ(saved.value("RBTimeStamp"), "x");
}

TEST_F(CounterTest, ASerialNumberIsEditedAndSavedAsOneUndoStep)
{
    const QVariantMap serial { { "StartNumber", 1 }, { "Increment", 1 }, { "IncludeZeros", true }, { "NumDigits", 6 } };
    open(serial);
    EXPECT_EQ(counter._startNumberField->text(), "1");
    EXPECT_EQ(counter._incrementField->text(), "1");
    EXPECT_TRUE(counter._numDigitsField->isEnabled());
    startFresh();
    // Text that is no number is saved as 0, while the negative step below is kept as it is.
    counter._startNumberField->setText("abc");
    counter._incrementField->setText("-5");
    counter._leadingZerosButton->setChecked(false);
    counter.counterSheetAction(counter._leadingZerosButton);
    EXPECT_FALSE(counter._numDigitsField->isEnabled());
    // The field is disabled by now, but its text is still saved, so 9 is stored although zeros are
    // off.
    counter._numDigitsField->setText("9");
    counter.counterSheetAction(counter._saveCounterButton);
    const QVariantMap saved = fieldOf(*text);
    EXPECT_EQ(saved.value("StartNumber").toLongLong(), 0);
    EXPECT_EQ(saved.value("Increment").toLongLong(), -5);
    EXPECT_FALSE(saved.value("IncludeZeros").toBool());
    EXPECT_EQ(saved.value("NumDigits").toLongLong(), 9);
    // Saving changes the field's dictionary only; the characters shown stay the same.
    EXPECT_EQ(text->contents()->string(), "Call 555");
    EXPECT_EQ(undo().undoActionName(), "Counter Settings");
    undo().closeAutomaticGroup();
    ASSERT_TRUE(undo().undo());
    EXPECT_EQ(fieldOf(*text), serial);
}

TEST_F(CounterTest, CancelLeavesTheFieldAlone)
{
    const QVariantMap serial { { "StartNumber", 1 }, { "Increment", 1 }, { "IncludeZeros", true }, { "NumDigits", 6 } };
    open(serial);
    // The typed 40 exists only in the sheet and must be dropped on Cancel.
    counter._startNumberField->setText("40");
    counter.counterSheetAction(counter._cancelCounterButton);
    EXPECT_EQ(fieldOf(*text), serial);
}

} // namespace
