/*
 * Adapts the general library controller to shapes: it supplies the library folder, the default
 * collection and the preference keys, and restores the height of the collections list. A cell
 * becomes a layer in one of two ways, chosen by its type number: the base class handles types
 * below the built-in range, and the editor helps make those within it.
 */
#include "labelora/shell/RBShapeController.h"

#include "labelora/shell/RBBuiltInShapes.h"
#include "labelora/shell/RBLibraryMatrix.h"
#include "labelora/shell/RBLibraryModel.h"

#include "labelora/canvas/RBEditController.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"

#include <QSplitter>
#include <QTreeWidget>

RBShapeController::RBShapeController(const QString& nibName)
    : RBLibraryController(Deferred {})
{
    // Called here and not from the base constructor, where virtual calls would not yet reach this
    // class's overrides.
    initWithNibNamed(nibName);
}

QString RBShapeController::libraryPath() const
{
    return platform::Bundle::mainBundle().resourcePath() + QStringLiteral("/Shapes Library");
}

QString RBShapeController::defaultCollectionName() const
{
    return libraryString(QStringLiteral("Basic Shapes"));
}

QString RBShapeController::preferenceKeyOfType(int type) const
{
    switch (type) {
    case 0:
        return QStringLiteral("Shapes Collection Index");
    case 4:
        return QStringLiteral("Shapes Outline Height");
    case 5:
        return QStringLiteral("Shape Cell Size");
    }
    // A null string means that shapes have no setting of this type.
    return {};
}

void RBShapeController::awakeFromNib()
{
    _libraryMatrix->setDrawsSelectionFrame(false);
    _libraryMatrix->setAcceptsDrags(false);
    _collectionsOutline->setIndentation(0);
    commonAwakeFromNib();
    const int h = std::max(0,
        int(platform::UserDefaults::standardUserDefaults().doubleForKey(
            QStringLiteral("Shapes Outline Height"))));
    const QList<int> sizes = _splitView->sizes();
    // Moves the divider but keeps the total: sizes of 100 and 300 with a stored height of 120
    // become 120 and 280. A stored height above the total leaves 0 for the second part.
    if (sizes.size() == 2)
        _splitView->setSizes({ h, std::max(0, sizes.at(0) + sizes.at(1) - h) });
}

std::optional<RBLayer> RBShapeController::graphicsForCell(qint64 position)
{
    if (position < 0 || position >= graphicCount())
        return std::nullopt;
    const qint64 type = objects().at(position)->value(QStringLiteral("type")).toLongLong();
    if (type < RBFirstBuiltInShape)
        return RBLibraryController::graphicsForCell(position);
    // Built-in shapes are created through the editor, so without one there is no layer, even for a
    // valid type.
    if (type > RBLastBuiltInShape || !_editController)
        return std::nullopt;
    RBEditController* editor = _editController;
    const RBGraphicRef shape = RBMakeBuiltInShape(type, [editor](const QString& className, qint64 alternate) {
        return editor->createShapeOfClass(className, alternate);
    });
    if (!shape)
        return std::nullopt;
    return RBLayer { shape };
}
