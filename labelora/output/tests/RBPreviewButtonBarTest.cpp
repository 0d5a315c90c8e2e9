// The preview's button bar: its groups by kind of document, the options
// pop-up, the copies pop-up and the start label fields.
#include "labelora/output/tests/RBPreviewTestSupport.h"

#include "labelora/output/RBRenderingView.h"

#include "platform/appkit/PopUpButton.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>

using namespace preview_test;

namespace {

// Tests the button bar under the preview through a real controller. Each test fills a document,
// shows the preview and reads the bar's widgets back as short string lists. The helpers groups(),
// options() and copiesItems() turn positions, check marks and menu tags into such lists, so one
// comparison covers content and order together. The tests then call the controller's actions
// directly and check the result in the document, the window or the user defaults, as well as in
// the refreshed pop-up. Layout and defaults have to be in place before showPreview(), which builds
// the bar from them.
class PreviewBar : public CreateController {
protected:
    // The defaults are shared by the tests, so keys written by one would change what the next one
    // sees. A leftover "HidePreviewGridlinesInLabels", for example, would turn the expected "Hide
    // Layout" into "Show Layout".
    void SetUp() override
    {
        CreateController::SetUp();
        area.resize(900, 700);
        for (const char* key : { "ShowPreviewGridlinesInReport", "HidePreviewGridlinesInLabels",
                 "HidePreviewGridlinesInDiscLabels", "Draw Auxiliary Info" })
            platform::UserDefaults::standardUserDefaults().removeObjectForKey(QString::fromLatin1(key));
    }

    // The groups placed in the bar, left to right.
    QStringList groups() const
    {
        // A group counts as placed when the controls container is its parent. The groups that a
        // kind of document does not use still exist, so the loop below can ask all six for their
        // parent.
        const std::pair<QWidget*, const char*> named[]
            = { { preview->numCopiesView(), "copies" }, { preview->startLabelView(), "start" },
                  { preview->optionsView(), "options" }, { preview->envelopeFeedView(), "envelope" },
                  { preview->contentsButtonView(), "contents" }, { preview->formatButtonView(), "format" } };
        QList<std::pair<int, QString>> placed;
        for (const auto& [group, name] : named)
            if (group->parentWidget() == preview->controlsContainer())
                placed.append({ group->x(), QString::fromLatin1(name) });
        // Pairs sort by their first member, so the x positions decide the order and not the order
        // of the table above.
        std::sort(placed.begin(), placed.end());
        QStringList names;
        for (const auto& entry : placed)
            names.append(entry.second);
        return names;
    }

    // The options pop-up's items after its title: "title" or "title*" when marked, "-" for separators.
    QStringList options() const
    {
        QStringList items;
        const QList<QAction*> all = preview->optionsPopup()->items();
        for (qsizetype i = 1; i < all.size(); ++i)
            items.append(all[i]->isSeparator() ? QStringLiteral("-")
                                               : all[i]->text() + (all[i]->isChecked() ? "*" : ""));
        return items;
    }

    // Reads the tags instead of the titles, so the lists compared do not depend on wording such as
    // "7 times".
    QStringList copiesItems() const
    {
        QStringList items;
        for (QAction* item : preview->repeatCountPopup()->items())
            items.append(
                item->isSeparator() ? QStringLiteral("-") : QString::number(platform::menuItemTag(item)));
        return items;
    }

    platform::UserDefaults& settings = platform::UserDefaults::standardUserDefaults();
};

} // namespace

TEST_F(PreviewBar, EachKindOfDocumentGetsItsGroups)
{
    sheetWithRecords(3);
    // The layout holds only the keys that differ from the thirty label sheet, and auxiliaryInfo is
    // the value expected after the preview is shown, not the one set before.
    struct Case {
        const char* name;
        QVariantMap layout;
        QStringList groups;
        qint64 auxiliaryInfo;
    };
    // Both cases with labelType 0 are needed: the manufacturer key in the overlay makes the
    // difference between three groups and an empty bar.
    const Case cases[] = {
        { "label sheet", { { "labelType", 2 } }, { "copies", "start", "options" }, 3 },
        { "label printer", { { "labelType", 0 }, { "paperManufacturer", "DYMO" } },
            { "copies", "start", "options" }, 3 },
        { "envelope without address", { { "labelType", 5 } }, { "copies", "envelope" }, 0 },
        { "letterhead without address", { { "labelType", 7 } }, { "copies" }, 0 },
        { "disc label", { { "labelType", 17 } }, { "copies", "options" }, 0 },
        { "other", { { "labelType", 30 } }, {}, 0 },
        { "none", { { "labelType", 0 } }, {}, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Showing the preview can clear this value to 0, as the envelope and disc cases expect.
        // Without setting it to 3 again in each round, the last case would start from the 0 left
        // by the one before it.
        document.setDrawAuxiliaryInfo(3, false);
        // Starts from a fresh layout each time, so that a key such as paperManufacturer does not
        // stay for the cases that follow.
        QVariantMap layout = thirtyLabelSheet();
        for (auto it = c.layout.begin(); it != c.layout.end(); ++it)
            layout.insert(it.key(), it.value());
        document.dimensionInfo() = layout;
        showPreview();
        EXPECT_EQ(groups(), c.groups);
        EXPECT_EQ(document.drawAuxiliaryInfo(), c.auxiliaryInfo);
        const QWidget* container = preview->controlsContainer();
        // The centre is compared only when there are groups. Widget positions are whole pixels, so
        // an odd difference in width puts the centre half a pixel off, which the tolerance of 1
        // allows.
        if (!c.groups.isEmpty())
            EXPECT_NEAR(container->x() + container->width() / 2.0, preview->buttonBar()->width() / 2.0, 1);
    }
}

TEST_F(PreviewBar, EveryControlShowsItsWholeText)
{
    sheetWithRecords(3);
    showPreview();
    for (QWidget* group : { preview->numCopiesView(), preview->startLabelView(), preview->optionsView() }) {
        ASSERT_EQ(group->parentWidget(), preview->controlsContainer());
        // Makes the layout place its controls now; otherwise the widths below could be those from
        // before the layout ran.
        group->layout()->activate();
        // The controls with texts: labels, buttons and pop-ups.
        for (const QWidget* control : group->findChildren<QWidget*>()) {
            // Labels and buttons are the two kinds with a text of their own. Other children, and
            // those hidden within the group, are passed over.
            const auto* label = qobject_cast<const QLabel*>(control);
            const auto* button = qobject_cast<const QAbstractButton*>(control);
            if (!control->isVisibleTo(group) || (!label && !button))
                continue;
            const std::string text = (label ? label->text() : button->text()).toStdString();
            // The size hint is the width a control asks for to show its text; anything narrower
            // would cut the text off.
            EXPECT_GE(control->width(), control->sizeHint().width()) << text;
            EXPECT_LE(control->geometry().right(), group->width()) << text;
        }
    }
}

// The bar is laid out while the window is still narrow and then widens, or
// narrows below the width of its groups: every label keeps its whole text
// inside the bar, the groups centred when they fit and from the left edge when not.
TEST_F(PreviewBar, LabelsShowTheirWholeTextsAsTheBarChangesWidth)
{
    sheetWithRecords(3);
    // Starts narrower than all the widths tried below, so the first layout happens in a cramped
    // bar and the first step has to widen it.
    area.resize(200, 700);
    showPreview();
    area.show();
    QWidget* bar = preview->buttonBar();
    const QWidget* container = preview->controlsContainer();
    // The steps go both ways, wider and narrower, so a width kept from an earlier layout would
    // show up as a cut label or an offset.
    for (const int width : { 900, 700, 400, 1100 }) {
        area.resize(width, 700);
        // Layout requests are posted events, so they must be processed before any geometry is
        // read.
        QCoreApplication::processEvents();
        SCOPED_TRACE(width);
        ASSERT_EQ(bar->width(), width);
        // Plain centring would give a negative x for groups wider than the bar: 500 in a bar of
        // 400 would start at -50 and lose the first label's beginning.
        EXPECT_GE(container->x(), 0);
        if (container->width() <= width)
            EXPECT_NEAR(container->x() + container->width() / 2.0, width / 2.0, 1);
        for (const QLabel* label : container->findChildren<QLabel*>()) {
            if (!label->isVisibleTo(bar) || (label->x() + label->width() + container->x() > width))
                continue;
            // The contents rectangle leaves out the label's margins, so it is the space the text
            // really has. It is mapped to the bar because a label's own position is relative to
            // its parent.
            const QRect shown(
                label->mapTo(bar, label->contentsRect().topLeft()), label->contentsRect().size());
            EXPECT_LE(QFontMetricsF(label->font()).horizontalAdvance(label->text()), shown.width())
                << label->text().toStdString();
            EXPECT_GE(shown.left(), 0) << label->text().toStdString();
        }
    }
}

TEST_F(PreviewBar, OptionsOfALabelSheetInTheirOrderAndTheirActions)
{
    sheetWithRecords(3);
    // With 1 the page numbers are marked and the date is not; the date is then added to make 3.
    document.setDrawAuxiliaryInfo(1, false);
    showPreview();
    EXPECT_EQ(options(),
        QStringList({ "Hide Layout", "-", "Draw Left to Right*", "Draw Top to Bottom", "-",
            "Print Page Numbers*", "Print Today's Date" }));
    EXPECT_TRUE(preview->drawsLabelOutlines());

    // The date on: 3, also in "Draw Auxiliary Info".
    preview->optionsAction(5);
    EXPECT_EQ(document.drawAuxiliaryInfo(), 3);
    EXPECT_EQ(settings.integerForKey("Draw Auxiliary Info"), 3);
    EXPECT_TRUE(preview->optionsPopup()->itemWithTag(5)->isChecked());

    // The layout grid hides, the item offers to show it.
    preview->optionsAction(7);
    // The default is stored in the sense of hiding, so a missing key reads as false and the
    // outlines are drawn at first.
    EXPECT_TRUE(settings.boolForKey("HidePreviewGridlinesInLabels"));
    EXPECT_EQ(preview->optionsPopup()->itemWithTag(7)->text(), "Show Layout");
    EXPECT_FALSE(preview->drawsLabelOutlines());
    // The rendering view holds its own flag, so the change has to reach it as well as the
    // controller.
    EXPECT_FALSE(preview->renderingView()->drawLabelOutlines());

    // Top to bottom goes through the document, undoably.
    preview->optionsAction(16);
    EXPECT_EQ(document.dimensionInfo().value("labelDirection").toLongLong(), 2);
    EXPECT_TRUE(preview->optionsPopup()->itemWithTag(16)->isChecked());
    // The two directions exclude each other: marking one must take the mark from the other.
    EXPECT_FALSE(preview->optionsPopup()->itemWithTag(15)->isChecked());
    document.undoManager()->undo();
    // Compares with "not 2" because the layout may have had no direction before; a missing value
    // reads as 0.
    EXPECT_NE(document.dimensionInfo().value("labelDirection").toLongLong(), 2);
}

TEST_F(PreviewBar, EnvelopeOptionsWithADeliveryAddressAndTheBarcodeTurnsOff)
{
    // The contacts sheet has a delivery address box. That is why the options group appears here,
    // while the envelope without an address has only copies and feed.
    sheetOfContacts();
    document.dimensionInfo().insert("labelType", 5);
    document.setFIMType(2);
    showPreview();
    EXPECT_EQ(groups(), QStringList({ "copies", "envelope", "options" }));
    EXPECT_EQ(options(),
        QStringList({ "Barcode Above Address", "Barcode Below Address", "Barcode Envelope Lower Right", "-",
            "FIM-A", "FIM-B*", "FIM-C", "FIM-D" }));
    preview->optionsAction(2);
    EXPECT_EQ(document.postnetBarcodeLocation(), 2);
    EXPECT_TRUE(preview->optionsPopup()->itemWithTag(2)->isChecked());
    // Choosing the marked barcode position a second time sets it back to 0, so the items act as
    // switches although at most one position is stored.
    preview->optionsAction(2);
    EXPECT_EQ(document.postnetBarcodeLocation(), 0);
    EXPECT_FALSE(preview->optionsPopup()->itemWithTag(2)->isChecked());
    // The tags of the FIM items are 100 plus the type. Type 2 is set already, so 102 turns it off,
    // while 104 then sets type 4.
    preview->optionsAction(102);
    EXPECT_EQ(document.FIMType(), 0);
    preview->optionsAction(104);
    EXPECT_EQ(document.FIMType(), 4);
    // On an envelope the full-sheet item and its separator are gone.
    EXPECT_EQ(copiesItems(), QStringList({ "1", "2", "3", "4", "5", "-", "99999" }));
}

TEST_F(PreviewBar, CopiesItemsFollowTheCount)
{
    sheetWithRecords(3);
    // The count equals the thirty labels of the sheet, so the item with tag 0, the full sheet, is
    // selected instead of an item for 30.
    document.setLabelRepeatCount(30);
    showPreview();
    EXPECT_EQ(platform::menuItemTag(preview->repeatCountPopup()->selectedItem()), 0);

    // A count outside 1 to 5 gets an item of its own after the 5. The later change to 9 shows that
    // this item is replaced and that no 7 stays behind.
    document.setLabelRepeatCount(7);
    preview->setupRepeatPopupButton();
    EXPECT_EQ(copiesItems(), QStringList({ "0", "-", "1", "2", "3", "4", "5", "7", "-", "99999" }));
    EXPECT_EQ(preview->repeatCountPopup()->titleOfSelectedItem(), "7 times");
    document.setLabelRepeatCount(9);
    preview->setupRepeatPopupButton();
    EXPECT_EQ(copiesItems(), QStringList({ "0", "-", "1", "2", "3", "4", "5", "9", "-", "99999" }));

    // Choosing 3 sets the count; the number sheet takes 12, and treats 0 as Cancel.
    preview->repeatCountPopup()->performItem(preview->repeatCountPopup()->itemWithTag(3));
    EXPECT_EQ(window().labelRepeatCount(), 3);
    // This item sets no count itself; it opens the sheet with the number field, and the count
    // changes only when that sheet is confirmed.
    preview->repeatCountPopup()->performItem(preview->repeatCountPopup()->itemWithTag(99999));
    EXPECT_TRUE(preview->numLabelsPanel()->isVisible());
    preview->numLabelsPanelField()->setText("12");
    preview->numLabelsPanelAction(1);
    EXPECT_FALSE(preview->numLabelsPanel()->isVisible());
    EXPECT_EQ(window().labelRepeatCount(), 12);
    EXPECT_EQ(preview->repeatCountPopup()->titleOfSelectedItem(), "12 times");
    preview->repeatCountPopup()->performItem(preview->repeatCountPopup()->itemWithTag(99999));
    preview->numLabelsPanelField()->setText("0");
    preview->numLabelsPanelAction(1);
    EXPECT_EQ(window().labelRepeatCount(), 12);
    // The item that opened the sheet must not stay selected after a refused number; the selection
    // goes back to the count in force.
    EXPECT_EQ(platform::menuItemTag(preview->repeatCountPopup()->selectedItem()), 12);
}

TEST_F(PreviewBar, StartFieldsMakeTheStartLabelHalfASecondAfterTyping)
{
    sheetWithRecords(3);
    showPreview();
    struct Case {
        const char* row;
        const char* column;
        qint64 label;
        const char* shownRow;
        const char* shownColumn;
    };
    // The sheet has 10 rows of 3 columns and the label is (row - 1) * 3 + column, so row 4, column
    // 2 gives 11. Values too large are held at the last row or column: 99 becomes 10, and 27 + 1
    // is 28.
    const Case cases[] = {
        { "4", "2", 11, "4", "2" },
        { "99", "1", 28, "10", "1" },
        { "2", "7", 6, "2", "3" },
        // Below 1 counts as 1: no start label skips records.
        { "0", "-2", 1, "1", "1" },
        { "x", "", 1, "1", "1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        preview->startRowField()->setText(c.row);
        preview->startColumnField()->setText(c.column);
        preview->startLabelAction();
        EXPECT_EQ(document.dimensionInfo().value("startLabel").toLongLong(), c.label);
        // The fields are rewritten with the values used, so the user sees the limited numbers and
        // not what was typed.
        EXPECT_EQ(preview->startRowField()->text(), c.shownRow);
        EXPECT_EQ(preview->startColumnField()->text(), c.shownColumn);
    }

    // Both fields change before the timer runs out, so they are taken together as one edit.
    preview->startRowField()->setText("3");
    preview->controlTextDidChange(preview->startRowField());
    preview->startColumnField()->setText("3");
    preview->controlTextDidChange(preview->startColumnField());
    EXPECT_TRUE(preview->textFieldTimerIsRunning());
    // Still the 1 from the last case: typing alone writes nothing into the document.
    EXPECT_EQ(document.dimensionInfo().value("startLabel").toLongLong(), 1);
    ASSERT_TRUE(platform::runUntil([&] { return !preview->textFieldTimerIsRunning(); }, 2));
    // Row 3, column 3 gives 2 * 3 + 3 = 9.
    EXPECT_EQ(document.dimensionInfo().value("startLabel").toLongLong(), 9);
    EXPECT_EQ(preview->startLabel(), 9);
    document.undoManager()->undo();
    // A single undo returns to 1. Had the row been written by itself first, the undo would stop at
    // 7, which is row 3, column 1.
    EXPECT_EQ(document.dimensionInfo().value("startLabel").toLongLong(), 1);
}
