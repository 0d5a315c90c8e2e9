// The fields drawer: its tabs and lists, the open groups kept in the field
// records, the look of rows, drags of fields and their pictures.
#include "labelora/shell/RBFieldsController.h"

#include "labelora/canvas/RBFieldPasteboardData.h"
#include "labelora/canvas/tests/RBEditorTestSupport.h"
#include "labelora/inspector/RBCompImageButton.h"
#include "labelora/inspector/RBFieldCell.h"
#include "labelora/model/RBBarcodeImage.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBImage.h"
#include "labelora/output/RBFieldLists.h"
#include "labelora/shell/RBDrawerTabLooks.h"
#include "labelora/shell/RBFieldOutlineModel.h"
#include "labelora/shell/RBFieldOutlineView.h"

#include "platform/appkit/Pasteboard.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/text/PasteboardText.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

// The description is the name followed by "text", so a test can tell the two apart.
QVariantMap field(const QString& name, const QString& property = QString(), qint64 type = 0)
{
    return { { "fieldName", name }, { "fieldDesc", name + " text" }, { "propertyName", property },
        { "propertyType", type } };
}

// The open state is part of the record itself, where the drawer reads it when a tab is shown and
// writes it when a group opens or closes.
QVariantMap group(const QString& name, const QVariantList& fields, bool expanded = false)
{
    return { { "fieldName", name }, { "childArray", fields }, { "expanded", expanded } };
}

// The field lists are globals that the drawer writes to as groups open and close, so SetUp builds
// them anew for each test. The tabs show them in this order: my fields at 0, contact fields
// followed by custom ones at 1, miscellaneous at 2 and calendar at 3.
class FieldsDrawer : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::UserDefaults::standardUserDefaults().setInteger(0, QStringLiteral("Fields Drawer Mode"));
        RBMyFieldsList = { group("My Name", { field("My First"), field("My Last") }),
            field("My Picture", "kABSPictureProperty") };
        RBFieldsList
            = { group("Name", { field("First"), field("Last"), field("Picture", "kABSPictureProperty") }),
                  field("Address", "kRBPreformattedAddressProperty") };
        RBCustomFieldsList = { group("Custom A", { field("A1") }), group("Custom B", { field("B1") }) };
        RBMiscFieldsList
            = { group("Barcodes", { field("POSTNET", "kRBPOSTNETProperty", 12) }), field("Date") };
        RBCalendarFieldsList
            = { group("Event", { field("Title"), field("Start") }), group("Task", { field("Due") }) };
    }
    // Returns a copy of the record, so a test has to ask again after opening or closing a group to
    // see the new state.
    static QVariantMap root(const QVariantList& list, int row) { return list.at(row).toMap(); }
};

TEST_F(FieldsDrawer, AStoredCalendarModeOpensOnTheCalendarTab)
{
    platform::UserDefaults::standardUserDefaults().setInteger(3, QStringLiteral("Fields Drawer Mode"));
    RBFieldsController fields;
    EXPECT_EQ(fields.mode(), 3);
    EXPECT_EQ(fields.tabButtons()[3]->componentImageString(), RBDrawerTabOnLook);
    EXPECT_EQ(fields.tabButtons()[0]->componentImageString(), RBDrawerTabOffLook);
    EXPECT_EQ(fields.fieldModel()->rowCount(), 2);
    EXPECT_EQ(fields.fieldModel()->data(fields.fieldModel()->index(0, 0)).toString(), "Event");

    fields.fieldsButtonAction(fields.tabButtons()[3]);
    EXPECT_EQ(fields.mode(), 3);
    EXPECT_EQ(fields.tabButtons()[3]->componentImageString(), RBDrawerTabOnLook);
}

TEST_F(FieldsDrawer, TheDrawerAtItsNarrowestShowsEveryTabsWholeTitle)
{
    RBFieldsController fields;
    QWidget* drawer = fields.mainView();
    ASSERT_GT(drawer->minimumWidth(), 0);
    for (const int width : { 150, drawer->minimumWidth(), 300 }) {
        drawer->resize(width, 480);
        drawer->resize(std::max(width, drawer->minimumWidth()), 480);
        // The drawer is not shown in this test and Qt holds back its resize events, so the new
        // layout is asked for by hand.
        fields.drawerResized();
        // Two things are checked for each tab: it is as wide as its title, and the title's right
        // end lies inside the drawer. A tab 51 wide at x 152 with a title of 40 ends its title
        // near 197, inside a drawer of 200, though its border runs on to 203.
        for (const RBCompImageButton* tab : fields.tabButtons()) {
            EXPECT_GE(tab->width(), tab->titleWidth()) << tab->text().toStdString() << " at " << width;
            // The centred title ends inside the drawer (the last tab's border may pass its edge).
            EXPECT_LE(tab->x() + (tab->width() + tab->titleWidth()) / 2, drawer->width())
                << tab->text().toStdString() << " at " << width;
        }
    }
}

// Long field names in every tab: the drawer is wide enough for each one
// whole inside its row's chip, and the rows are tall enough for the text.
TEST_F(FieldsDrawer, EveryFieldNameShowsWholeInItsRow)
{
    RBFieldsList = { group("Address Blocks",
                         { field("Company + Address", "kRBPreformattedAddressProperty"),
                             field("Name + Title + Dept + Company", "kRBPreformattedAddressProperty") },
                         true),
        field("Identity Address (1-line)") };
    RBCalendarFieldsList = { group("Event", { field("Event Location and Conference Room") }, true) };
    RBCustomFieldsList = { field("A custom field with quite a long name") };
    RBFieldsController fields;
    QWidget* drawer = fields.mainView();
    RBFieldOutlineView* table = fields.fieldTable();
    // Item views keep the style's focus margin plus one point free on each side of the text, so a
    // name needs that much more than its own width.
    const double margins
        = 2.0 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
    drawer->show();
    for (const int width : { 211, 150, 400 }) {
        // 150 may be below the drawer's minimum, and is then raised to it, so the narrowest
        // allowed size is tested as well.
        drawer->resize(std::max(width, drawer->minimumWidth()), 480);
        fields.drawerResized();
        for (RBCompImageButton* tab : fields.tabButtons()) {
            fields.fieldsButtonAction(tab);
            table->expandAll();
            // Lets waiting layout and resize events run before the row rectangles are read;
            // otherwise they could still be those of the tab before.
            QCoreApplication::processEvents();
            // Walks down the visible rows, children included since all groups are open, until
            // indexBelow gives an invalid index after the last.
            for (QModelIndex row = table->model()->index(0, 0); row.isValid(); row = table->indexBelow(row)) {
                const QString name = row.data().toString();
                SCOPED_TRACE(name.toStdString() + " at " + std::to_string(drawer->width()));
                const QRect rect = table->visualRect(row);
                // The name is drawn in a cell narrower than its row, so it is measured against
                // that width and not against the row's rectangle.
                const double cell
                    = RBFieldCell::narrowedWidth(rect.width(), table->viewport()->width(), table->width());
                EXPECT_LE(QFontMetricsF(table->font()).horizontalAdvance(name) + margins, cell);
                EXPECT_LE(QFontMetricsF(table->font()).height(), rect.height());
            }
        }
    }
}

TEST_F(FieldsDrawer, TheRecipientTabShowsEveryCustomEntryAfterTheContactFields)
{
    RBFieldsController fields;
    fields.fieldsButtonAction(fields.tabButtons()[1]);
    RBFieldOutlineModel& model = *fields.fieldModel();
    // Two contact entries come first, at rows 0 and 1, and the two custom groups follow at 2 and
    // 3. The custom list is joined on at the top level, not put under a group of its own.
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.data(model.index(2, 0)).toString(), "Custom A");
    EXPECT_EQ(model.data(model.index(3, 0)).toString(), "Custom B");
    EXPECT_EQ(model.data(model.index(0, 0, model.index(3, 0))).toString(), "B1");
    EXPECT_EQ(
        platform::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("Fields Drawer Mode")),
        1);
}

TEST_F(FieldsDrawer, OpenGroupsAreKeptInTheirListsOnly)
{
    RBFieldsController fields;
    fields.fieldsButtonAction(fields.tabButtons()[3]);
    // Opening the row in the table has to reach the global calendar record, and just that one: the
    // group at row 0 stays closed.
    fields.fieldTable()->expand(fields.fieldModel()->index(1, 0));
    EXPECT_TRUE(root(RBCalendarFieldsList, 1).value("expanded").toBool());
    EXPECT_FALSE(root(RBCalendarFieldsList, 0).value("expanded").toBool());

    // Going to another tab and back fills the table again, so the open group can come back only
    // from its record.
    fields.fieldsButtonAction(fields.tabButtons()[2]);
    fields.fieldsButtonAction(fields.tabButtons()[3]);
    EXPECT_TRUE(fields.fieldTable()->isExpanded(fields.fieldModel()->index(1, 0)));
    EXPECT_FALSE(fields.fieldTable()->isExpanded(fields.fieldModel()->index(0, 0)));
    for (const QVariantList* other : { &RBMyFieldsList, &RBFieldsList, &RBMiscFieldsList })
        EXPECT_FALSE(root(*other, 0).value("expanded").toBool());

    fields.fieldTable()->collapse(fields.fieldModel()->index(1, 0));
    EXPECT_FALSE(root(RBCalendarFieldsList, 1).value("expanded").toBool());
}

TEST_F(FieldsDrawer, SelectionShowsTheDescriptionAndEnablesInsertForFieldsOnly)
{
    RBFieldsController fields;
    RBFieldOutlineModel& model = *fields.fieldModel();
    // A group has no description and cannot be inserted, so selecting one leaves the text empty
    // and the button off.
    fields.fieldTable()->setCurrentIndex(model.index(0, 0));
    EXPECT_EQ(fields.descriptionText()->text(), "");
    EXPECT_FALSE(fields.insertFieldButton()->isEnabled());
    fields.fieldTable()->setCurrentIndex(model.index(1, 0, model.index(0, 0)));
    EXPECT_EQ(fields.descriptionText()->text(), "My Last text");
    EXPECT_TRUE(fields.insertFieldButton()->isEnabled());
}

TEST_F(FieldsDrawer, RowsOfTheFirstOpenGroupGetTheBlockLook)
{
    RBFieldsController fields;
    RBFieldOutlineModel& model = *fields.fieldModel();
    fields.fieldTable()->expand(model.index(0, 0));
    RBFieldCell& cell = *fields.fieldCell();
    // One cell serves all rows and is set up for a row just before it is drawn, so its state has
    // to be read straight after each call.
    fields.willDisplayCell(model.index(0, 0, model.index(0, 0)), false);
    EXPECT_TRUE(cell.showImages());
    fields.willDisplayCell(model.index(0, 0), false);
    EXPECT_FALSE(cell.showImages()); // a group
    fields.willDisplayCell(model.index(1, 0, model.index(0, 0)), true);
    EXPECT_FALSE(cell.showImages()); // selected

    // The flag holds for a single row: the call that finds it set turns the images off and clears
    // it. writeItems sets it when a drag begins.
    fields.inhibitCellBackground = true;
    fields.willDisplayCell(model.index(1, 0), false);
    EXPECT_FALSE(cell.showImages());
    EXPECT_FALSE(fields.inhibitCellBackground);
}

struct BarcodeCase {
    const char* property;
    int type;
    int dataSource;
};

class BarcodeForProperty : public ::testing::TestWithParam<BarcodeCase> { };

// The type here is the barcode's own number, not the propertyType of a field record: the POSTNET
// field in the fixture has 12 there, while its barcode has type 9. The bounds start at the origin
// and take the barcode's natural size.
TEST_P(BarcodeForProperty, GivesTheTypeFedByTheZipCodeField)
{
    const std::shared_ptr<RBBarcodeImage> barcode
        = RBFieldsController::barcodeImageForPropertyName(QString::fromLatin1(GetParam().property));
    EXPECT_EQ(barcode->barcodeType(), GetParam().type);
    EXPECT_EQ(barcode->barcodeDataSource(), GetParam().dataSource);
    EXPECT_EQ(barcode->bounds(), QRectF(QPointF(0, 0), barcode->barcodeImageSize()));
}

// A name that is not known gives 9, the same as POSTNET, so a caller gets a barcode and not null.
// The data source is 2 in each case.
INSTANTIATE_TEST_SUITE_P(Values, BarcodeForProperty,
    ::testing::Values(BarcodeCase { "kRBCode39Property", 0, 2 }, BarcodeCase { "kRBCode128Property", 1, 2 },
        BarcodeCase { "kRBEAN13Property", 7, 2 }, BarcodeCase { "kRBPOSTNETProperty", 9, 2 },
        BarcodeCase { "kRBCodabarProperty", 12, 2 }, BarcodeCase { "kRBRoyalMailProperty", 13, 2 },
        BarcodeCase { "kRBPLANETProperty", 14, 2 }, BarcodeCase { "kRBJapanPostProperty", 15, 2 },
        BarcodeCase { "kSomethingElse", 9, 2 }));

struct TabsCase {
    double title, width, buttonWidth;
    std::array<double, 4> x;
};

class FieldTabs : public ::testing::TestWithParam<TabsCase> { };

// The four titles differ by up to 10 points but all tabs get one width, so the widest title sets
// the lower limit.
TEST_P(FieldTabs, ShareTheWidthWithAtLeastFivePointsOfPad)
{
    const TabsCase& c = GetParam();
    const RBFieldsController::TabLayout layout
        = RBFieldsController::tabLayout({ c.title, c.title - 5, c.title - 10, c.title }, c.width);
    EXPECT_EQ(layout.width, c.buttonWidth);
    EXPECT_EQ(layout.x, c.x);
}

// A quarter of 200 is 50, and one point more gives 51, with each tab starting 51 after the last:
// -1, 50, 101, 152. A quarter of 203 is 50.75, which also comes to 51. For 120 a quarter would be
// too narrow for the title of 40, so the tabs get 40 + 5 = 45 and the last ends at 134 + 45 = 179,
// beyond the given width.
INSTANTIATE_TEST_SUITE_P(Values, FieldTabs,
    ::testing::Values(TabsCase { 40, 200, 51, { -1, 50, 101, 152 } },
        TabsCase { 40, 120, 45, { -1, 44, 89, 134 } }, TabsCase { 40.7, 203, 51, { -1, 50, 101, 152 } }));

TEST_F(FieldsDrawer, DraggedFieldsCarryTextOrAGraphicByTheirKind)
{
    RBFieldsController fields;
    RBFieldOutlineModel& model = *fields.fieldModel();
    platform::Pasteboard pasteboard;

    // A group is no field, so the drag is refused.
    EXPECT_FALSE(fields.writeItems({ model.index(0, 0) }, pasteboard));

    // A picture field from the first tab goes out in three forms at once: an image for the canvas,
    // its name as styled text, and the field runs that belong to that text.
    ASSERT_TRUE(fields.writeItems({ model.index(1, 0) }, pasteboard));
    EXPECT_EQ(pasteboard.types(),
        QStringList({ "QUOM Print Line", "NeXT RTFD pasteboard type", "ABSFieldPboardType" }));
    const RBGraphicsList me = RBDocument::graphicsForData(pasteboard.dataForType("QUOM Print Line"));
    ASSERT_EQ(me.graphics.size(), 1);
    EXPECT_EQ(dynamic_cast<RBImage&>(*me.graphics[0]).specialImageType(), RBImage::MeImage);
    const auto text
        = platform::attributedStringFromArchive(pasteboard.dataForType("NeXT RTFD pasteboard type"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->string(), "My Picture");
    // The second argument is the length of the text the runs apply to: "My Picture" has 10
    // characters.
    EXPECT_EQ(fieldRunsFromPasteboardData(pasteboard.dataForType("ABSFieldPboardType"), 10).size(), 1);
    EXPECT_TRUE(fields.inhibitCellBackground);

    // The switch refills the same model object, so the reference taken above stays good while its
    // rows now come from the contact lists.
    fields.fieldsButtonAction(fields.tabButtons()[1]);
    ASSERT_TRUE(fields.writeItems({ model.index(2, 0, model.index(0, 0)) }, pasteboard));
    const RBGraphicsList contact = RBDocument::graphicsForData(pasteboard.dataForType("QUOM Print Line"));
    ASSERT_EQ(contact.graphics.size(), 1);
    EXPECT_EQ(dynamic_cast<RBImage&>(*contact.graphics[0]).specialImageType(), RBImage::ContactImage);

    // Without a document window there is no address block to drag.
    EXPECT_FALSE(fields.writeItems({ model.index(1, 0) }, pasteboard));

    fields.fieldsButtonAction(fields.tabButtons()[2]);
    // A barcode and a plain field dragged together go out as graphics alone. The text types of the
    // earlier drags are gone, so each write replaces what the pasteboard offered before.
    ASSERT_TRUE(fields.writeItems({ model.index(0, 0, model.index(0, 0)), model.index(1, 0) }, pasteboard));
    EXPECT_EQ(pasteboard.types(), QStringList({ "QUOM Print Line" }));
}

TEST_F(FieldsDrawer, APlainFieldDragsItsNameTenPointsWiderAtHalfOpacity)
{
    RBFieldsController fields;
    RBFieldOutlineModel& model = *fields.fieldModel();
    const QImage name = RBFieldOutlineView::namePicture("My First", std::nullopt);
    // Two rows are passed, yet the picture is expected to have the size of the first row's name
    // alone.
    const QImage image = fields.fieldTable()->dragImageForRowsWithIndexes(
        { model.index(0, 0, model.index(0, 0)), model.index(1, 0) });
    ASSERT_EQ(image.size(), name.size());
    // Counts the solid pixels, because the half-opacity check would pass unnoticed if the name
    // picture came out blank.
    int opaque = 0;
    for (int y = 0; y < name.height(); ++y) {
        for (int x = 0; x < name.width(); ++x) {
            const int alpha = qAlpha(name.pixel(x, y));
            if (alpha == 255) {
                ++opaque;
                EXPECT_NEAR(qAlpha(image.pixel(x, y)), 128, 2);
            }
            // The last 10 columns are the extra width to the right of the name and have to stay
            // clear.
            if (x >= name.width() - 10)
                EXPECT_EQ(alpha, 0);
        }
    }
    EXPECT_GT(opaque, 0);

    fields.fieldsButtonAction(fields.tabButtons()[2]);
    // A barcode field is dragged as the barcode itself, so the picture has that image's size and
    // not the size of the field's name.
    const QImage barcode
        = fields.fieldTable()->dragImageForRowsWithIndexes({ model.index(0, 0, model.index(0, 0)) });
    EXPECT_EQ(barcode.size(),
        RBFieldsController::barcodeImageForPropertyName("kRBPOSTNETProperty")->imageOfType(0).size());
}

TEST_F(FieldsDrawer, MenuCommandsAndTheMePane)
{
    editor_test::EditorScene scene;
    RBFieldsController fields;
    // The choose-me command reaches the preferences through the editor's host, so the controller
    // needs its editor first.
    fields.setEditController(&scene.editor);
    EXPECT_TRUE(fields.validateMenuItem("chooseMeAction:"));
    // Reading the address book fields is offered on the contact tab, 1, and refused here on tab 0.
    EXPECT_FALSE(fields.validateMenuItem("readAddressBookFields:"));
    EXPECT_FALSE(fields.validateMenuItem("copy:"));
    fields.fieldsButtonAction(fields.tabButtons()[1]);
    EXPECT_TRUE(fields.validateMenuItem("readAddressBookFields:"));
    fields.chooseMeAction();
    EXPECT_EQ(scene.host.prefPane, "MePrefs");
}

} // namespace
