// The application's drawers as the design editor opens them, and a field
// inserted into the text being edited.
#include "labelora/shell/RBDrawerFactory.h"

#include "labelora/canvas/RBTextView.h"
#include "labelora/canvas/tests/RBEditorTestSupport.h"
#include "labelora/model/RBTextArea.h"
#include "labelora/output/RBFieldLists.h"
#include "labelora/shell/RBDrawerController.h"
#include "labelora/shell/RBFieldOutlineModel.h"
#include "labelora/shell/RBFieldOutlineView.h"
#include "labelora/shell/RBFieldsController.h"
#include "labelora/shell/RBLibraryController.h"
#include "labelora/shell/RBSettings.h"
#include "labelora/shell/RBShapeController.h"
#include "labelora/shell/RBTextDrawerController.h"

#include "platform/appkit/Alert.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/text/TextStorage.h"

#include <QStringList>
#include <QTemporaryDir>

#include <utility>

#include <gtest/gtest.h>

namespace {

// Swaps process-wide settings for the length of one test: a temporary support folder, the built
// resources, an alert responder and the drawer factory. TearDown puts them back or clears them,
// and fails the test if an alert came up.
class Drawers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(support.isValid());
        savedSupport = std::exchange(RBApplicationSupportPath, support.path() + "/");
        savedBundle = platform::Bundle::mainBundle();
        platform::Bundle::setMainBundle(platform::Bundle::withPath(QStringLiteral(LABELORA_RESOURCES)));
        savedResponder = platform::Alert::setResponderForTesting([this](platform::Alert& alert) {
            alerts.append(alert.messageText());
            return qint64(platform::AlertFirstButtonReturn);
        });
        // The editor makes its drawers through this factory, so it has to be in place before a
        // test toggles one.
        RBEditController::setDrawerFactory(RBMakeDrawer);
        // Fixes the stored modes of both drawers, so a value left by an earlier test cannot change
        // the tab they open on.
        platform::UserDefaults::standardUserDefaults().setInteger(
            0, QStringLiteral("Graphics Drawer Selection"));
        platform::UserDefaults::standardUserDefaults().setInteger(0, QStringLiteral("Fields Drawer Mode"));
    }
    void TearDown() override
    {
        RBEditController::setDrawerFactory({});
        platform::Alert::setResponderForTesting(savedResponder);
        platform::Bundle::setMainBundle(savedBundle);
        RBApplicationSupportPath = savedSupport;
        EXPECT_EQ(alerts, QStringList());
    }
    QTemporaryDir support;
    QString savedSupport;
    platform::Bundle savedBundle = platform::Bundle::mainBundle();
    platform::Alert::Responder savedResponder;
    QStringList alerts;
};

TEST_F(Drawers, TheEditorMakesEveryDrawerInTheDrawerArea)
{
    editor_test::EditorScene scene;
    for (qint64 index : { 0, 1, 2, 3 }) {
        scene.editor.toggleDrawer(index);
        RBEditorDrawer* drawer = scene.editor.drawerAtIndex(index);
        ASSERT_NE(drawer, nullptr) << index;
        EXPECT_EQ(drawer->mainView()->parentWidget(), &scene.host.drawerHost);
    }
    EXPECT_NE(dynamic_cast<RBDrawerController*>(scene.editor.drawerAtIndex(0)), nullptr);
    EXPECT_NE(dynamic_cast<RBFieldsController*>(scene.editor.drawerAtIndex(1)), nullptr);
    EXPECT_NE(dynamic_cast<RBTextDrawerController*>(scene.editor.drawerAtIndex(3)), nullptr);
    EXPECT_NE(dynamic_cast<RBLibraryController*>(scene.editor.drawerAtIndex(2)), nullptr);

    scene.host.setZoomSliderValue(8);
    // The text drawer was made before the slider moved. After the two toggles it has to give the
    // editor's present zoom, not the one it was made with.
    scene.editor.toggleDrawer(3);
    scene.editor.toggleDrawer(3);
    EXPECT_DOUBLE_EQ(dynamic_cast<RBTextDrawerController*>(scene.editor.drawerAtIndex(3))->zoomFactor(),
        scene.editor.zoomFactor());
}

TEST_F(Drawers, TheGraphicsContentFollowsTheDrawersSize)
{
    RBDrawerController drawer;
    // Qt holds back resize events while a widget is hidden, so the drawer is shown first and its
    // content follows the resize at once.
    drawer.mainView()->show();
    drawer.mainView()->resize(300, 500);
    const QWidget* shapes = drawer.shapeController()->mainView();
    // In 300 by 500 the margins are 16 on the left, 52 above, 300 - 16 - 267 = 17 on the right and
    // 500 - 52 - 436 = 12 below.
    EXPECT_EQ(shapes->geometry(), QRect(16, 52, 267, 436));
}

TEST_F(Drawers, InsertPutsTheSelectedFieldIntoTheTextBeingEdited)
{
    // Filled before the fields controller is built, because its rows come from this global list.
    RBMyFieldsList = { QVariantMap { { "fieldName", "My Names" },
        { "childArray", QVariantList { QVariantMap { { "fieldName", "My First" } } } } } };
    editor_test::EditorScene scene;
    auto area = std::make_shared<RBTextArea>();
    area->setBounds(QRectF(20, 30, 120, 40));
    area->setContents(QStringLiteral("Hi "));
    scene.document.insertGraphic(area, 0, 1, 0);
    RBGraphicView* canvas = scene.canvas(0);

    RBFieldsController fields;
    fields.setEditController(&scene.editor);
    RBFieldOutlineModel& model = *fields.fieldModel();
    fields.fieldTable()->expand(model.index(0, 0));
    fields.fieldTable()->setCurrentIndex(model.index(0, 0, model.index(0, 0)));
    // A field is selected but no text is being edited, so the action has to leave the area's text
    // as it is.
    fields.insertFieldAction();
    EXPECT_EQ(area->contents()->string(), "Hi ");

    canvas->selectGraphic(area);
    canvas->startEditingGraphic(area, nullptr, true);
    auto* textView = dynamic_cast<RBTextView*>(scene.editor.editorView());
    ASSERT_NE(textView, nullptr);
    // "Hi " is three characters long, so an empty range at 3 is an insertion point at its end.
    textView->setSelectedRange(platform::makeRange(3, 0));
    fields.insertFieldAction();
    EXPECT_EQ(area->contents()->string(), "Hi My First");
    // Position 4 lies inside the inserted name, which begins at 3. The attribute there shows that
    // a live field went in and not just its name as text.
    EXPECT_TRUE(area->contents()->attributesAtIndex(4).contains(ABSFieldAttributeName));
    canvas->endEditing();
}

} // namespace
