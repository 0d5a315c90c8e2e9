// The designs that come with the application, as the build wrote them, and
// the wizard finding them.
#include "labelora/model/RBDesignPackage.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBTextArea.h"
#include "labelora/shell/RBCardStockCatalog.h"
#include "labelora/shell/RBHelpWindowController.h"
#include "labelora/shell/RBLabelLayoutRecord.h"
#include "labelora/shell/RBLayoutSetup.h"
#include "labelora/shell/RBLayoutSheetController.h"
#include "labelora/shell/RBLayoutSheetDelegate.h"
#include "labelora/shell/RBSettings.h"
#include "labelora/shell/RBTemplateFolders.h"
#include "platform/appkit/Beep.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include "FakeLayoutSheetWindow.h"

namespace {

// Has no slash at the end, so each use adds one before the folder name.
const QString resources = QStringLiteral(LABELORA_RESOURCES);

// Collects designs from both resource folders at any depth. A design is a directory, so the walk
// lists directories only and picks them by suffix; project folders without a design suffix are
// walked through but not returned.
QStringList starterDesigns()
{
    QStringList designs;
    for (const QString& root : { resources + "/Designs3", resources + "/Smart Templates" }) {
        QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (rbtemplates::designExtensions.contains(QFileInfo(path).suffix()))
                designs.append(path);
        }
    }
    return designs;
}

TEST(RBStarterDesigns, EveryDesignOpensWithItsThumbnail)
{
    const QStringList designs = starterDesigns();
    // One per project folder of the catalogue, five address sizes, a smart template and a set of three.
    EXPECT_GE(designs.size(), 20);
    // The minimum count above matters here: with an empty list this loop would check nothing and
    // still pass.
    for (const QString& path : designs) {
        RBDocument document;
        platform::Error error;
        // The document type is derived from the suffix, so each kind of design is read as its own
        // type. A failure ends the test, because the checks below need a loaded document.
        ASSERT_TRUE(document.readFromFile(
            path, RBDesignPackage::documentTypeStringForExtension(QFileInfo(path).suffix()), &error))
            << path.toStdString() << ": " << error.localizedDescription().toStdString();
        EXPECT_TRUE(rblayout::isSafeLayoutRecord(document.dimensionInfo())) << path.toStdString();
        const QImage thumbnail = rbtemplates::templateThumbnail(path);
        EXPECT_FALSE(thumbnail.isNull()) << path.toStdString();
        // Limits the longer side, so wide and tall designs are held to the same 120.
        EXPECT_LE(std::max(thumbnail.width(), thumbnail.height()), 120) << path.toStdString();
    }
}

// The address designs merge each recipient's name and address; the rest keep
// their sample text.
TEST(RBStarterDesigns, AddressDesignsHoldTheRecipientsNameAndAddressFields)
{
    int addressDesigns = 0;
    for (const QString& path : starterDesigns()) {
        const QString name = QFileInfo(path).completeBaseName();
        // Address designs are recognised by name or by the quomev suffix. A new one named
        // otherwise would go to the else branch below and fail there for having fields.
        const bool address = name.startsWith("Address ") || name == "Merge Address" || name == "Classic Label"
            || QFileInfo(path).suffix() == "quomev";
        RBDocument document;
        ASSERT_TRUE(document.readFromFile(
            path, RBDesignPackage::documentTypeStringForExtension(QFileInfo(path).suffix()), nullptr));
        QStringList fields;
        // Declared outside the loops, so with several text areas on the first page the last one in
        // layer order is the one checked.
        std::shared_ptr<RBTextArea> box;
        for (const RBLayer& layer : *document.graphicsOnPage(0)) {
            for (const auto& graphic : layer) {
                if (auto text = std::dynamic_pointer_cast<RBTextArea>(graphic))
                    box = text;
            }
        }
        // Applies to all designs, not just the address ones: each needs a text area on its first
        // page.
        ASSERT_NE(box, nullptr) << path.toStdString();
        const auto contents = box->contents();
        // Walks the whole text in runs. A run without the field attribute arrives with an invalid
        // value and is skipped; for the others the visible text is collected in order, giving
        // "Name or Company" and then "Address".
        contents->enumerateAttribute(ABSFieldAttributeName, { 0, contents->length() },
            [&](const QVariant& value, platform::Range range, bool*) {
                if (value.isValid())
                    fields.append(contents->string().mid(range.location, range.length));
            });
        if (address) {
            ++addressDesigns;
            EXPECT_EQ(fields, QStringList({ "Name or Company", "Address" })) << path.toStdString();
            EXPECT_EQ(box->textBoxType(), RBTextArea::DeliveryAddressBox) << path.toStdString();
            // On the label, not beside it.
            const QRectF label(0, 0, rblayout::realValue(document.dimensionInfo(), "labelWidth"),
                rblayout::realValue(document.dimensionInfo(), "labelHeight"));
            // The label rectangle starts at 0, 0 and the box is compared in the same coordinates,
            // so a box that crosses any edge fails.
            EXPECT_TRUE(label.contains(box->bounds())) << path.toStdString();
        } else {
            EXPECT_TRUE(fields.isEmpty()) << path.toStdString();
        }
    }
    // Five address sizes, the smart template, the set's label, the envelope designs.
    EXPECT_GE(addressDesigns, 8);
}

// Points the designs folder and the main bundle at the built resources, so the wizard lists the
// designs that come with the application. Both are global, so the old values are kept in members
// and put back in TearDown.
class StarterWizard : public ::testing::Test {
protected:
    void SetUp() override
    {
        rbcardstock::setCardStockPath(QStringLiteral(LABELORA_CARD_STOCKS));
        // An empty handler keeps the wizard silent during the tests; the previous one is kept for
        // TearDown.
        _beep = platform::setBeepHandler([] {});
        _designs = RBDesignsFolderPath;
        RBDesignsFolderPath = resources + "/Designs3/";
        // The copy has to be taken before the next line replaces the main bundle. TearDown
        // dereferences this optional without checking it, so it must be filled here.
        _bundle = platform::Bundle::mainBundle();
        platform::Bundle::setMainBundle(platform::Bundle::withPath(resources));
        // Choices remembered from an earlier run would otherwise be read from the defaults. The
        // last key has to be clear as well, because the address test expects the help window to
        // appear.
        for (const char* key : { "Layout Sheet Selected Manufacturer", "Layout Sheet Selected PaperCode",
                 "Layout Sheet Selected Project Type String", "DisableSmartTemplateHelp" })
            platform::UserDefaults::standardUserDefaults().removeObjectForKey(QLatin1String(key));
        _window.window.show();
    }
    void TearDown() override
    {
        RBDesignsFolderPath = _designs;
        platform::Bundle::setMainBundle(*_bundle);
        platform::setBeepHandler(_beep);
    }

    FakeLayoutSheetWindow _window;
    QString _designs;
    std::optional<platform::Bundle> _bundle;
    platform::BeepHandler _beep;
};

TEST_F(StarterWizard, TheAddressSheetFindsItsDesignAndItsSmartTemplate)
{
    RBLayoutSheetController wizard(true, 500);
    // The steps depend on their order: the manufacturer is chosen and its action run before the
    // paper code is selected, and the templates are read only after the second continueAction.
    wizard.beginSheetForController(&_window);
    wizard.continueAction();
    wizard.manufacturerPopup()->setCurrentIndex(wizard.manufacturerPopup()->findText("Avery (US)"));
    wizard.manufacturerAction();
    ASSERT_TRUE(wizard.selectPaperCode("5160"));
    wizard.continueAction();
    // The wizard returns paths, so they are cut down to base names. At this point the list holds
    // the plain design and the smart template together.
    QStringList names;
    for (const QString& t : wizard.templateArray())
        names.append(QFileInfo(t).completeBaseName());
    EXPECT_TRUE(names.contains("Address 5160")) << names.join(", ").toStdString();
    EXPECT_TRUE(names.contains("Merge Address"));

    QTreeWidget* outline = wizard.outlineView();
    QTreeWidgetItem* smart = nullptr;
    // Looks the entry up by its title, so the test does not depend on its place in the outline.
    for (int i = 0; i < outline->topLevelItemCount(); ++i) {
        if (outline->topLevelItem(i)->text(0) == "Smart Templates")
            smart = outline->topLevelItem(i);
    }
    ASSERT_NE(smart, nullptr);
    // Selecting this entry narrows templateArray to the smart templates, which is why its first
    // element below is Merge Address.
    outline->setCurrentItem(smart);
    EXPECT_TRUE(wizard.isSmartTemplate());
    wizard.selectTemplate(wizard.templateArray().value(0));
    wizard.chooseDesignAction();
    EXPECT_TRUE(_window.chosenPath.endsWith("Merge Address.quomlb"));
    EXPECT_TRUE(wizard.choseSmartTemplate());
    // The smart-template help comes up once chosen, with its second view.
    RBHelpWindowController& help = RBHelpWindowController::sharedHelpWindow();
    EXPECT_TRUE(help.window()->isVisible());
    EXPECT_EQ(help.viewIndex(), 1);
    EXPECT_EQ(help.window()->windowTitle(), "Smart Template Instructions");
    // The default is written as soon as the box is ticked, before doneAction closes the window.
    help.dontShowAgainBox()->setChecked(true);
    EXPECT_TRUE(platform::UserDefaults::standardUserDefaults().boolForKey("DisableSmartTemplateHelp"));
    help.doneAction();
    EXPECT_FALSE(help.window()->isVisible());
    // Clears the box again, so that a later user of the shared window does not find it ticked.
    help.dontShowAgainBox()->setChecked(false);
    // The numbers come from the document itself, which shows that the chosen template brought its
    // sheet layout along.
    EXPECT_EQ(rblayout::realValue(_window.document.dimensionInfo(), "labelWidth"), 189);
    EXPECT_EQ(rblayout::integerValue(_window.document.dimensionInfo(), "numRows"), 10);
}

TEST_F(StarterWizard, AMatchedSetListsItsDesignsAndTheEnvelopeMakesAnEnvelopeProject)
{
    RBLayoutSheetController wizard(true, 500);
    wizard.beginSheetForController(&_window);
    wizard.projectTypeAction(5);
    // One step is enough here to reach the designs, while the address test has to pick a paper
    // first and continue twice.
    wizard.continueAction();
    ASSERT_EQ(wizard.stepIndex(), 2);
    QTreeWidget* outline = wizard.outlineView();
    ASSERT_EQ(outline->topLevelItemCount(), 1);
    EXPECT_EQ(outline->topLevelItem(0)->text(0), "Classic");
    ASSERT_EQ(wizard.templateArray().size(), 3);
    // filter searches the whole path, folder names included, and value(0) gives an empty string
    // when nothing matches. The assertion below catches that before the path is used.
    const QString envelope = wizard.templateArray().filter("Envelope").value(0);
    ASSERT_FALSE(envelope.isEmpty());
    wizard.selectTemplate(envelope);
    wizard.chooseDesignAction();
    // The wizard was started on project type 5, yet the document ends with 0, so the type follows
    // the chosen envelope design and not the earlier choice.
    EXPECT_EQ(_window.document.projectDescription().value("ProjectType").toLongLong(), 0);
}

} // namespace
