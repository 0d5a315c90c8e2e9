// Writes the "Shapes Library" store of the resources: the collection "Basic
// Shapes" with its shapes and its lines and arrows, one entry per built-in
// shape, each thumbnail drawn by the shape's own class.
//
//   labelora-shapes-library <output store file>
#include "labelora/shell/RBBuiltInShapes.h"
#include "labelora/shell/RBLibraryEntryMaking.h"
#include "labelora/shell/RBLibraryGraphicImages.h"
#include "labelora/shell/RBLibraryModel.h"
#include "labelora/shell/RBLibraryStore.h"
#include "labelora/shell/RBLibraryThumbnails.h"

#include "labelora/model/RBCurvedLine.h"
#include "labelora/model/RBGraphic.h"
#include "labelora/model/RBGraphicFactory.h"
#include "labelora/model/RBLine.h"
#include "labelora/model/RBModifiedShape.h"

#include "platform/foundation/Color.h"
#include "platform/graphics/ImageWriting.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

// Decides two things: which category an entry goes into and, in makeForThumbnail, whether the
// shape may stay unfilled.
bool isLine(const QString& className)
{
    return className == QStringLiteral("RBLine") || className == QStringLiteral("RBCurvedLine")
        || className == QStringLiteral("RBArrow") || className == QStringLiteral("RBArrowHead");
}

// Handed to RBMakeBuiltInShape as the maker of its graphics. A class name the factory cannot make
// gives null, which main expects to see as a missing shape.
RBGraphicRef makeForThumbnail(const QString& className, qint64 alternate)
{
    const RBGraphicRef graphic = RBGraphicFactory::makeGraphic(className);
    if (!graphic)
        return nullptr;
    // Zero keeps the shape as the factory made it. Another value matters only for classes derived
    // from RBModifiedShape; the rest ignore it.
    if (alternate != 0)
        if (auto* modified = dynamic_cast<RBModifiedShape*>(graphic.get()))
            modified->setAlternateShape(alternate);
    graphic->setStrokeColor(platform::Color::blackColor());
    graphic->setDrawsStroke(true);
    graphic->setStrokeLineWidth(2);
    // Arrows and arrow heads count as lines for the category but are filled here like the closed
    // shapes. Only RBLine and RBCurvedLine go without a fill.
    if (!isLine(className) || className == QStringLiteral("RBArrow")
        || className == QStringLiteral("RBArrowHead")) {
        graphic->setFillType(RBGraphic::SolidFill);
        graphic->setFillColor(platform::Color::colorWithCalibratedRed(0.55, 0.7, 0.9, 1.0));
    }
    graphic->setBoundsNoOtherChanges(QRectF(0, 0, 96, 96));
    if (auto* curve = dynamic_cast<RBCurvedLine*>(graphic.get())) {
        // A new curve has no points yet: the thumbnail shows a wave through four.
        curve->setBounds(QRectF(0, 0, 96, 48));
        // The points run from 4 to 92 across and from 4 to 44 down, which leaves a margin of 4
        // inside the 96 × 48 bounds set just before.
        for (const QPointF& point : { QPointF(4, 44), QPointF(32, 4), QPointF(64, 44), QPointF(92, 4) })
            curve->addControlPointAndModifiersAtPoint(point);
    }
    return graphic;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt reads this variable when the application object is constructed, so it has to be set
    // before that. The tool then draws without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: labelora-shapes-library <output store file>\n");
        return 2;
    }
    const QString path = args[1];
    // Everything is written to a neighbouring file first, so each error return before the final
    // swap leaves an existing library untouched.
    const QString building = path + QStringLiteral(".new");
    // The empty suffix stands for the store file itself; the other two are SQLite's companion
    // files, which must not outlive the database they belong to.
    for (const QString& suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") })
        QFile::remove(building + suffix);

    RBLibraryStore store;
    platform::Error error;
    if (!store.open(building, false, &error)) {
        std::fprintf(stderr, "Error: %s\n", qPrintable(error.localizedDescription()));
        return 1;
    }
    const RBStoredObjectRef collection
        = store.addCollection(QStringLiteral("Basic Shapes"), QStringLiteral("Shapes"));
    // The second category is inserted by hand and tied to the collection, then saved, so that both
    // categories can be read back from the store below.
    RBStoredObjectRef lines = store.context()->insertNewObject(RBCategoryEntityName);
    lines->setValue(QStringLiteral("name"), QStringLiteral("Lines and Arrows"));
    lines->setRelationship(QStringLiteral("collection"), collection);
    if (!store.saveChanges(&error)) {
        std::fprintf(stderr, "Error: %s\n", qPrintable(error.localizedDescription()));
        return 1;
    }
    // Both categories are fetched again by position in the first collection: 1 is taken as the
    // shapes and 0 as the lines. Another category, or a change in the order categoriesOf returns,
    // means these two numbers must change too.
    const RBStoredObjectRef shapes = store.categoriesOf(store.collections(nullptr)->first()).value(1);
    lines = store.categoriesOf(store.collections(nullptr)->first()).value(0);

    // Entries are gathered in recipe order in two lists, and each list is then inserted into its
    // category in one call.
    QList<RBLibraryEntryContents> shapeEntries;
    QList<RBLibraryEntryContents> lineEntries;
    for (const RBBuiltInShape& recipe : RBBuiltInShapes()) {
        // A single recipe without a shape ends the run with an error, so the finished library has
        // an entry for each recipe.
        const RBGraphicRef shape = RBMakeBuiltInShape(recipe.type, makeForThumbnail);
        if (!shape) {
            std::fprintf(stderr, "Error: no shape of class %s\n", qPrintable(recipe.className));
            return 1;
        }
        RBLibraryEntryContents entry;
        entry.type = recipe.type;
        entry.thumbnail
            = platform::PNGRepresentation(RBThumbnailFromImage(RBImageFromGraphics({ shape }, 1.0)));
        (isLine(recipe.className) ? lineEntries : shapeEntries).append(entry);
    }
    store.insertEntries(shapeEntries, shapes, 0);
    store.insertEntries(lineEntries, lines, 0);
    if (!store.saveChanges(&error)) {
        std::fprintf(stderr, "Error: %s\n", qPrintable(error.localizedDescription()));
        return 1;
    }
    // A resource is opened read-only: no write-ahead log beside it.
    store.context()->store().connection().execute(QStringLiteral("PRAGMA journal_mode = DELETE"));
    // The open store is replaced by an empty one before the move, so that this object no longer
    // works on the file being renamed.
    store = RBLibraryStore();
    // QFile::rename refuses to overwrite, so the old library is removed just before the new one
    // takes its name.
    QFile::remove(path);
    if (!QFile::rename(building, path)) {
        std::fprintf(stderr, "Error: cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}
