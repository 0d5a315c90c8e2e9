// The shapes and favourites drawers over a design editor: double-clicked
// shapes and favourite pictures that reach the design.
#include "labelora/shell/RBLibraryController.h"
#include "labelora/shell/RBLibraryMatrix.h"
#include "labelora/shell/RBLibraryModel.h"
#include "labelora/shell/RBSettings.h"
#include "labelora/shell/RBShapeController.h"

#include "labelora/canvas/tests/RBEditorTestSupport.h"
#include "labelora/model/RBGraphicFactory.h"
#include "labelora/model/RBImage.h"
#include "labelora/model/RBLine.h"

#include "platform/appkit/Alert.h"
#include "platform/foundation/Bundle.h"
#include "platform/graphics/ImageWriting.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using editor_test::EditorScene;

class LibraryDrawers : public ::testing::Test {
protected:
    void SetUp() override
    {
        RBApplicationSupportPath = _dir.path() + QStringLiteral("/");
        RBAutoRecoverFolderPath = _dir.path() + QStringLiteral("/tmp/");
        QDir().mkpath(RBAutoRecoverFolderPath);
        _previousBundle = platform::Bundle::mainBundle();
        platform::Bundle::setMainBundle(platform::Bundle::withPath(QStringLiteral(LABELORA_RESOURCES)));
        _previousResponder = platform::Alert::setResponderForTesting([this](platform::Alert& alert) {
            _alerts.append(alert.messageText());
            return qint64(platform::AlertFirstButtonReturn);
        });
    }
    void TearDown() override
    {
        platform::Alert::setResponderForTesting(_previousResponder);
        platform::Bundle::setMainBundle(_previousBundle);
    }

    // The graphics of layer 1 of page 0 that are lines with heads at both ends.
    qsizetype doubleHeadedLines(const EditorScene& scene) const
    {
        qsizetype count = 0;
        for (const RBGraphicRef& graphic : scene.document.graphicsArray().at(0).at(1)) {
            auto* line = dynamic_cast<RBLine*>(graphic.get());
            if (line && line->arrow1Type() == 3 && line->arrow2Type() == 3)
                ++count;
        }
        return count;
    }

    QTemporaryDir _dir;
    QStringList _alerts;
    platform::Bundle _previousBundle = platform::Bundle::mainBundle();
    platform::Alert::Responder _previousResponder;
};

TEST_F(LibraryDrawers, DoubleClickingShape10028TwiceInsertsTwoDoubleHeadedLinesAtTheEditorsLineSize)
{
    EditorScene scene;
    RBGraphicRef sized = RBGraphicFactory::makeGraphic(QStringLiteral("RBLine"));
    sized->setBoundsNoOtherChanges(QRectF(0, 0, 150, 40));
    scene.document.insertGraphic(sized, 0, 1, 0);
    scene.canvas(0)->clearSelection();
    scene.canvas(0)->selectGraphic(sized);
    scene.editor.rememberStyleOfSelection();

    RBShapeController shapes(QStringLiteral("Shapes"));
    shapes.setEditController(&scene.editor);
    shapes.selectRow(0);
    shapes.loadObjects();
    qint64 position = -1;
    for (qint64 i = 0; i < shapes.graphicCount(); ++i) {
        if (shapes.objects().at(i)->value(QStringLiteral("type")).toLongLong() == 10028)
            position = i;
    }
    ASSERT_GE(position, 0);
    RBLibraryMatrix* matrix = shapes.libraryMatrix();
    const qint64 columns = std::max<qint64>(matrix->numberOfColumns(), 1);
    shapes.processDoubleClickAtRow(position / columns, position % columns);
    shapes.processDoubleClickAtRow(position / columns, position % columns);
    EXPECT_EQ(doubleHeadedLines(scene), 2);
    // The size is the one the editor gives a new line.
    const QSizeF lineSize = scene.editor.selectedSizeOfClass(QStringLiteral("RBLine"), 0);
    for (const RBGraphicRef& graphic : scene.document.graphicsArray().at(0).at(1)) {
        if (graphic != sized)
            EXPECT_EQ(graphic->bounds().size(), lineSize);
    }
    // A type beyond the built-in shapes gives nothing and inserts nothing.
    EXPECT_FALSE(shapes.graphicsForCell(shapes.graphicCount()).has_value());
}

TEST_F(LibraryDrawers, FavouritePictureInsertedAndSavedLandsInsideThePackage)
{
    const QString picture = _dir.filePath(QStringLiteral("sunset.png"));
    {
        QImage image(64, 48, QImage::Format_ARGB32);
        image.fill(Qt::darkYellow);
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(platform::PNGRepresentation(image));
    }
    EditorScene scene;
    RBLibraryController favorites(QStringLiteral("Favorites"));
    favorites.setEditController(&scene.editor);
    favorites.addImageFilesToLibrary({ picture }, true);
    ASSERT_EQ(favorites.graphicCount(), 1);
    QFile::remove(picture);

    favorites.processDoubleClickAtRow(0, 0);
    const RBLayer& layer = scene.document.graphicsArray().at(0).at(1);
    ASSERT_EQ(layer.size(), 1);
    ASSERT_NE(dynamic_cast<RBImage*>(layer.first().get()), nullptr);

    const QString package = _dir.filePath(QStringLiteral("design.quomlb"));
    platform::Error error;
    ASSERT_TRUE(scene.document.saveDocumentAs(package, {}, &error))
        << error.localizedDescription().toStdString();
    QStringList pictures;
    for (QDirIterator it(package, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString file = it.next();
        if (!file.endsWith(QStringLiteral(".quomd")) && !file.contains(QStringLiteral("Preview"))
            && !file.contains(QStringLiteral("Quick")))
            pictures.append(file);
    }
    EXPECT_FALSE(pictures.isEmpty());
    EXPECT_TRUE(_alerts.isEmpty()) << _alerts.join(' ').toStdString();
}

} // namespace
