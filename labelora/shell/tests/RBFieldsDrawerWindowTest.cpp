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

#include <array>
#include <tuple>

#include <gtest/gtest.h>

namespace {

TEST(FieldsDrawerWindow, AnAddressBlockDragsTheWindowsBlockAndShowsIt)
{
    RBAppController::initialize();
    const platform::Bundle saved = platform::Bundle::mainBundle();
    platform::Bundle::setMainBundle(platform::Bundle::withPath(QStringLiteral(LABELORA_RESOURCES)));
    const std::array<QVariantList, 5> savedLists
        = { RBFieldsList, RBMyFieldsList, RBMiscFieldsList, RBCalendarFieldsList, RBCustomFieldsList };
    RBLoadFieldLists(platform::Bundle::mainBundle(), RBApplicationSupportPath);
    RBDocument::setWindowControllerFactory([] { return std::make_unique<RBWindowController>(); });
    RBWindowController::setLayoutSheetOpener([](RBWindowController&, bool) {});
    const auto previous
        = platform::Alert::setResponderForTesting([](platform::Alert&) { return qint64(1000); });
    platform::UserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("Fields Drawer Mode"));
    {
        auto design = std::make_shared<RBDocument>();
        design->makeWindowControllers();
        platform::DocumentController::sharedDocumentController().addDocument(design);
        design->showWindows();
        auto& window = *static_cast<RBWindowController*>(design->windowController());
        window.switchToDesignMode();
        ASSERT_NE(window.editController(), nullptr);

        RBFieldsController fields;
        fields.setEditController(window.editController());
        RBFieldOutlineModel& model = *fields.fieldModel();
        QModelIndex block;
        for (int row = 0; row < model.rowCount() && !block.isValid(); ++row) {
            const QModelIndex group = model.index(row, 0);
            for (int child = 0; child < model.rowCount(group); ++child) {
                const QVariantMap record = model.record(model.index(child, 0, group));
                if (record.value("propertyName") == "kRBPreformattedAddressProperty") {
                    block = model.index(child, 0, group);
                    break;
                }
            }
        }
        ASSERT_TRUE(block.isValid());
        const QString name = model.record(block).value("fieldName").toString();

        platform::Pasteboard pasteboard;
        ASSERT_TRUE(fields.writeItems({ block }, pasteboard));
        EXPECT_EQ(pasteboard.types(), QStringList({ "QUOM Print Line" }));
        const RBGraphicsList graphics
            = RBDocument::graphicsForData(pasteboard.dataForType("QUOM Print Line"));
        ASSERT_EQ(graphics.graphics.size(), 1);
        EXPECT_TRUE(graphics.graphics[0]->isTextBox());

        const std::shared_ptr<RBTextArea> expected = window.textObjForPreformattedFieldStr(name);
        ASSERT_NE(expected, nullptr);
        const QImage image = fields.fieldTable()->dragImageForRowsWithIndexes({ block });
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), expected->bounds().size().toSize());
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const int alpha = qAlpha(image.pixel(x, y));
                EXPECT_LE(alpha, 129);
                drawn += alpha > 0;
            }
        }
        EXPECT_GT(drawn, 0);

        platform::DocumentController::sharedDocumentController().removeDocument(design.get());
        design->close();
    }
    platform::runUntil(0.01);
    platform::Alert::setResponderForTesting(previous);
    RBWindowController::setLayoutSheetOpener(nullptr);
    RBDocument::setWindowControllerFactory(nullptr);
    platform::Bundle::setMainBundle(saved);
    std::tie(RBFieldsList, RBMyFieldsList, RBMiscFieldsList, RBCalendarFieldsList, RBCustomFieldsList)
        = std::tuple_cat(savedLists);
}

} // namespace
