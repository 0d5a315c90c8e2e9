// The fields drawer in a document window: an address block field drags the
// window controller's block, and shows it as its drag picture.
#include "labelora/canvas/RBEditController.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBTextArea.h"
#include "labelora/output/RBFieldLists.h"
#include "labelora/shell/RBAppController.h"
#include "labelora/shell/RBFieldOutlineModel.h"
#include "labelora/shell/RBFieldOutlineView.h"
#include "labelora/shell/RBFieldsController.h"
#include "labelora/shell/RBSettings.h"
#include "labelora/shell/RBWindowController.h"

#include "platform/appkit/Alert.h"
#include "platform/appkit/DocumentController.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

#include <QItemSelectionModel>
#include <QPushButton>

#include <array>
#include <optional>
#include <tuple>

#include <gtest/gtest.h>

namespace {

// Each test gets a real document with a shown window in design mode and a drawer bound to that
// window's edit controller. SetUp replaces process-wide hooks and lists, and TearDown puts them
// back, so a global newly replaced here needs its restore there too.
class FieldsDrawerWindow : public testing::Test {
protected:
    void SetUp() override
    {
        RBAppController::initialize();
        // The main bundle is process-wide, so the current one is kept before the resources folder
        // takes its place.
        _bundle = platform::Bundle::mainBundle();
        platform::Bundle::setMainBundle(platform::Bundle::withPath(QStringLiteral(LABELORA_RESOURCES)));
        // Copies of the five global lists, taken before RBLoadFieldLists fills them. TearDown
        // assigns them back by position, so the order here and there must be the same.
        _lists = { RBFieldsList, RBMyFieldsList, RBMiscFieldsList, RBCalendarFieldsList, RBCustomFieldsList };
        RBLoadFieldLists(platform::Bundle::mainBundle(), RBApplicationSupportPath);
        // Has to be set before makeWindowControllers, and must make an RBWindowController, because
        // the static_cast below relies on that type.
        RBDocument::setWindowControllerFactory([] { return std::make_unique<RBWindowController>(); });
        // An opener that does nothing, so no layout sheet comes up over the window under test.
        RBWindowController::setLayoutSheetOpener([](RBWindowController&, bool) {});
        // Answers alerts at once, since no user is there to click a button. The former responder
        // is kept for TearDown.
        _responder = platform::Alert::setResponderForTesting([](platform::Alert&) { return qint64(1000); });
        platform::UserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("Fields Drawer Mode"));
        design = std::make_shared<RBDocument>();
        design->makeWindowControllers();
        platform::DocumentController::sharedDocumentController().addDocument(design);
        design->showWindows();
        window = static_cast<RBWindowController*>(design->windowController());
        window->switchToDesignMode();
        // A fatal failure in SetUp skips the test body, but TearDown still runs, then with
        // fieldsDrawer still null.
        ASSERT_NE(window->editController(), nullptr);
        // Made once the field lists are loaded.
        fieldsDrawer = std::make_unique<RBFieldsController>();
        fieldsDrawer->setEditController(window->editController());
    }

    void TearDown() override
    {
        // The drawer goes first, while the window and the edit controller it was given still
        // exist. Only then is the document unregistered, closed and released.
        fieldsDrawer.reset();
        platform::DocumentController::sharedDocumentController().removeDocument(design.get());
        design->close();
        design.reset();
        // Gives the run loop a short turn after the close, while the test's alert responder and
        // factories are still installed.
        platform::runUntil(0.01);
        platform::Alert::setResponderForTesting(_responder);
        RBWindowController::setLayoutSheetOpener(nullptr);
        RBDocument::setWindowControllerFactory(nullptr);
        platform::Bundle::setMainBundle(*_bundle);
        // tuple_cat turns the array of five lists into a tuple of five, which tie assigns to the
        // globals one by one.
        std::tie(RBFieldsList, RBMyFieldsList, RBMiscFieldsList, RBCalendarFieldsList, RBCustomFieldsList)
            = std::tuple_cat(_lists);
    }

    // The first field whose record has the value under the key.
    QModelIndex field(const QString& key, const QString& value) const
    {
        // The model has two levels, groups and the fields below them, and only the fields are
        // compared. With no match the index returned is invalid, so callers check isValid first.
        RBFieldOutlineModel& model = *fields().fieldModel();
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex group = model.index(row, 0);
            for (int child = 0; child < model.rowCount(group); ++child) {
                if (model.record(model.index(child, 0, group)).value(key) == value)
                    return model.index(child, 0, group);
            }
        }
        return {};
    }

    void select(const QModelIndex& row)
    {
        // ClearAndSelect drops the former selection, so Insert acts on this one row alone.
        fields().fieldTable()->selectionModel()->select(
            row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    // The layer of the first page where the inserted boxes are expected. It is a reference into
    // the document, so each call shows the current content; at() needs the layer to exist.
    const RBLayer& layer() const { return design->graphicsOnPage(0)->at(1); }

    std::shared_ptr<RBDocument> design;
    // Not owned: the pointer comes from the design and is of use only while the design is open.
    RBWindowController* window = nullptr;
    std::unique_ptr<RBFieldsController> fieldsDrawer;
    RBFieldsController& fields() const { return *fieldsDrawer; }

private:
    std::optional<platform::Bundle> _bundle;
    std::array<QVariantList, 5> _lists;
    platform::Alert::Responder _responder;
};

// The names of the merge fields in the text, in order.
QStringList fieldNames(const RBTextArea& box)
{
    QStringList names;
    const auto contents = box.contents();
    contents->enumerateAttribute(ABSFieldAttributeName, { 0, contents->length() },
        [&](const QVariant& value, platform::Range range, bool*) {
            // Stretches of text without the attribute are reported with an invalid value and are
            // skipped, so plain text between fields adds no name.
            if (value.isValid())
                names.append(contents->string().mid(range.location, range.length));
        });
    return names;
}

TEST_F(FieldsDrawerWindow, AnAddressBlockDragsTheWindowsBlockAndShowsIt)
{
    RBFieldOutlineModel& model = *fields().fieldModel();
    const QModelIndex block = field("propertyName", "kRBPreformattedAddressProperty");
    ASSERT_TRUE(block.isValid());
    const QString name = model.record(block).value("fieldName").toString();

    platform::Pasteboard pasteboard;
    ASSERT_TRUE(fields().writeItems({ block }, pasteboard));
    // One type only: the field travels as a graphic, which graphicsForData can read back, and not
    // as text too.
    EXPECT_EQ(pasteboard.types(), QStringList({ "QUOM Print Line" }));
    const RBGraphicsList graphics = RBDocument::graphicsForData(pasteboard.dataForType("QUOM Print Line"));
    ASSERT_EQ(graphics.graphics.size(), 1);
    EXPECT_TRUE(graphics.graphics[0]->isTextBox());

    // The window controller builds the same block by name, which gives the size the drag picture
    // has to match.
    const std::shared_ptr<RBTextArea> expected = window->textObjForPreformattedFieldStr(name);
    ASSERT_NE(expected, nullptr);
    const QImage image = fields().fieldTable()->dragImageForRowsWithIndexes({ block });
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), expected->bounds().size().toSize());
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            // The picture is translucent: 129 of 255 is just over half, so even solid ink may not
            // exceed it.
            EXPECT_LE(alpha, 129);
            drawn += alpha > 0;
        }
    }
    // A fully transparent picture would pass the alpha limit as well, so at least one pixel must
    // be drawn.
    EXPECT_GT(drawn, 0);
}

// Insert always inserts: into the text being edited, at the end of the one
// selected text box, or as a text box of its own on the page.
TEST_F(FieldsDrawerWindow, InsertPutsTheFieldIntoTheTextOrANewBox)
{
    const QModelIndex first = field("fieldName", "First Last");
    const QModelIndex address = field("fieldName", "Address");
    ASSERT_TRUE(first.isValid() && address.isValid());
    select(first);
    ASSERT_TRUE(fields().insertFieldButton()->isEnabled());
    fields().insertFieldButton()->click();
    ASSERT_EQ(layer().size(), 1) << "nothing selected: a box of its own";
    auto box = std::dynamic_pointer_cast<RBTextArea>(layer().front());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(fieldNames(*box), QStringList({ "First Last" }));
    // The box made by Insert must have taken a real width, or it could not be seen on the page.
    EXPECT_GT(box->bounds().width(), 0);

    // The new box is the selection; the next field goes at its end.
    select(address);
    fields().insertFieldButton()->click();
    ASSERT_EQ(layer().size(), 1);
    EXPECT_EQ(fieldNames(*box), QStringList({ "First Last", "Address" }));
    EXPECT_NE(window->editController()->editorView(), nullptr) << "the box is being edited";

    // While editing, at the insertion point.
    select(first);
    fields().insertFieldButton()->click();
    EXPECT_EQ(fieldNames(*box), QStringList({ "First Last", "Address", "First Last" }));
    // Insertions are typing: one undo takes back the typing into the box.
    design->undoManager()->undo();
    // "Address" and the second "First Last" go in a single undo step. The box with its first field
    // was made before the typing began and stays.
    EXPECT_EQ(fieldNames(*box), QStringList({ "First Last" }));
}

} // namespace
