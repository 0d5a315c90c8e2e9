// The menu of the graphics lying under a point, the display names of graphic
// kinds, and taking a group apart for the time one member is edited alone.
#include "labelora/canvas/RBGraphicView.h"

#include "labelora/model/RBCurvedLine.h"
#include "labelora/model/RBParametricShapes.h"
#include "labelora/model/RBPlainShapes.h"
#include "labelora/model/RBRoundedRects.h"

#include "platform/foundation/StringTable.h"
#include "platform/foundation/UndoManager.h"

#include <QAction>
#include <QMenu>

namespace {

// Finds which graphics of the selected layer lie under a canvas point, offers them as a menu, and
// turns the chosen item back into a selection. A menu item carries only a position in the list of
// hits, so building the menu and acting on a choice both run the same listing from the same stored
// point. Choosing a group member takes its group apart and keeps the former members in a waiting
// list, from which they can be grouped again later. Changes to that list go through the document's
// undo manager.
const QString graphicTypeNamesTable = QStringLiteral("Graphic Type Names");
const QString memberIndent = QStringLiteral("   ");

// The fold yields true as soon as one cast succeeds. A dynamic_cast also accepts subclasses, so a
// rule for a base class would catch them too if it stood earlier in the table.
template <typename... Classes> bool isKindOf(const RBGraphic& graphic)
{
    return (... || (dynamic_cast<const Classes*>(&graphic) != nullptr));
}

struct NameRule {
    bool (*fits)(const RBGraphic&);
    const char* key;
};

// The first rule that fits names the graphic; a subclass comes before its base.
const NameRule nameRules[] = {
    { [](const RBGraphic& g) { return g.isPlaceholder() && !g.isTextBox(); }, "Image Placeholder" },
    { [](const RBGraphic& g) { return g.isPlaceholder() && g.isTextBox(); }, "Text Placeholder" },
    { [](const RBGraphic& g) { return g.isTextBox(); }, "Text Box" },
    { [](const RBGraphic& g) { return g.isShapeWithText(); }, "Shape + Text" },
    { isKindOf<RBRectangle>, "Rectangle" },
    { isKindOf<RBCircle>, "Circle" },
    { isKindOf<RBTriangle, RBRightTriangle>, "Triangle" },
    { isKindOf<RBArrow, RBArrowHead>, "Arrow" },
    { isKindOf<RBOneRoundCorner>, "One Round Corner Rectangle" },
    { isKindOf<RBTwoRoundCorner, RBTwoRoundCorner2>, "Two Round Corner Rectangle" },
    { isKindOf<RBThreeRoundCorner>, "Three Round Corner Rectangle" },
    { isKindOf<RBReverseTwoRoundCorner>, "Reverse Two Round Corner Rectangle" },
    { isKindOf<RBReverseRoundedRect>, "Reverse Rounded Rectangle" },
    { isKindOf<RBRoundedRect>, "Rounded Rectangle" },
    { isKindOf<RBDiamond>, "Diamond" },
    { isKindOf<RBPolygon>, "Polygon" },
    { isKindOf<RBStar>, "Star" },
    { isKindOf<RBCurvedLine>, "Bezier Shape" },
    { isKindOf<RBStarPolygon>, "Starburst" },
    { isKindOf<RBCloud>, "Cloud" },
    { isKindOf<RBCross>, "Cross" },
    { isKindOf<RBGear>, "Gear" },
    { isKindOf<RBLine>, "Line" },
};

} // namespace

// A group adds its own entry and then one for each graphic in its run, whether or not that member
// is under the point. A single A and a group hit through B, with the run B and C, give four
// entries: A single, B group, B member, C member.
QList<RBGraphicView::HitGraphicsEntry> RBGraphicView::hitGraphicsEntriesAtPoint(const QPointF& point) const
{
    QList<HitGraphicsEntry> entries;
    const RBLayer* layer = selectedLayer();
    if (!layer)
        return entries;
    QList<const RBGraphic*> listed;
    for (const RBGraphicRef& graphic : *layer) {
        // Members listed with their group are skipped when the layer loop reaches them, so a group
        // appears once however many of its members are hit.
        if (listed.contains(graphic.get())
            || !graphicIsUnderPoint(*graphic, point, graphicIsSelected(graphic.get())))
            continue;
        listed.append(graphic.get());
        if (!graphic->isGrouped()) {
            entries.append({ HitGraphicsEntry::Single, graphic });
            continue;
        }
        entries.append({ HitGraphicsEntry::Group, graphic });
        for (const RBGraphicRef& member : groupRunOfGraphic(graphic)) {
            entries.append({ HitGraphicsEntry::Member, member });
            listed.append(member.get());
        }
    }
    return entries;
}

// Returns null for fewer than two entries, as there is nothing to choose between. The caller owns
// the menu.
std::unique_ptr<QMenu> RBGraphicView::buildMenuOfGraphicsUnderPoint(const QPointF& point)
{
    _hitGraphicsMenuPoint = point;
    const QList<HitGraphicsEntry> entries = hitGraphicsEntriesAtPoint(point);
    if (entries.size() < 2)
        return nullptr;
    auto menu = std::make_unique<QMenu>(QStringLiteral("Contextual Menu"));
    for (qint64 tag = 0; tag < entries.size(); ++tag) {
        const HitGraphicsEntry& entry = entries[tag];
        QString title;
        switch (entry.kind) {
        case HitGraphicsEntry::Single:
            title = nameForGraphic(*entry.graphic);
            break;
        case HitGraphicsEntry::Group:
            title = platform::localizedString(QStringLiteral("GROUP"), graphicTypeNamesTable);
            break;
        case HitGraphicsEntry::Member:
            title = memberIndent + nameForGraphic(*entry.graphic);
            break;
        }
        QAction* action = menu->addAction(title);
        action->setData(tag);
        // The tag is captured by value because the loop variable moves on. It is the index that
        // hitGraphicsMenuAction looks up in a fresh listing.
        connect(action, &QAction::triggered, this, [this, tag] { hitGraphicsMenuAction(tag); });
    }
    return menu;
}

void RBGraphicView::hitGraphicsMenuAction(qint64 tag)
{
    // The hit test takes each graphic's selected state into account, so the listing must be made
    // before the selection is cleared. The range check covers a list that has become shorter since
    // the menu was built.
    const QList<HitGraphicsEntry> entries = hitGraphicsEntriesAtPoint(_hitGraphicsMenuPoint);
    if (tag < 0 || tag >= entries.size())
        return;
    const HitGraphicsEntry entry = entries[tag];
    // A group's item selects the hit member, and with it the whole group.
    clearSelection();
    selectGraphic(entry.graphic);
    if (entry.kind == HitGraphicsEntry::Member)
        selectSubGraphicInGroup(entry.graphic);
}

QString RBGraphicView::nameForGraphic(const RBGraphic& graphic) const
{
    // Stays "Shape" when no rule fits. A placeholder that is a text box fails the first rule, fits
    // the second and never reaches the plain "Text Box" rule.
    QString key = QStringLiteral("Shape");
    for (const NameRule& rule : nameRules) {
        if (rule.fits(graphic)) {
            key = QString::fromLatin1(rule.key);
            break;
        }
    }
    return platform::localizedString(key, graphicTypeNamesTable);
}

void RBGraphicView::selectSubGraphicInGroup(const RBGraphicRef& graphic)
{
    if (!graphic)
        return;
    // A member already edited alone gets its group back before another is taken out.
    regroupWaitingGraphics();
    // Ungrouping works on the selection, so the group must already be selected here. The former
    // members are then read back from what is selected afterwards.
    ungroup();
    const QList<RBGraphicRef> formerMembers = selectedGraphics(true);
    clearSelection();
    selectGraphic2(graphic);
    // Remembered last: clearing would group them again at once, and undo forgets
    // them before it gives the selection back.
    setGraphicsToRegroup(formerMembers);
}

void RBGraphicView::regroupGraphics(const QList<RBGraphicRef>& graphics)
{
    // The waiting list is forgotten before the selection changes, so regrouping runs once.
    const QList<RBGraphicRef> members = graphics;
    // The argument may be the waiting list itself, which this reset destroys. From here on only
    // the copy in members may be used.
    if (_graphicsToRegroup && &graphics == &*_graphicsToRegroup)
        setGraphicsToRegroup(std::nullopt);
    clearSelection();
    for (const RBGraphicRef& member : members) {
        // A member that is no longer in the selected layer has a negative index and is left out of
        // the new group.
        if (indexInSelectedLayer(member.get()) >= 0)
            selectGraphic(member);
    }
    // Grouping takes the unlocked graphics only; a group needs two of them.
    if (selectedGraphics(false).size() > 1)
        group();
}

void RBGraphicView::regroupWaitingGraphics()
{
    if (_graphicsToRegroup)
        regroupGraphics(*_graphicsToRegroup);
}

void RBGraphicView::setGraphicsToRegroup(const std::optional<QList<RBGraphicRef>>& graphics)
{
    // The old list is captured before it is overwritten. Undo calls this method again, which
    // registers the value being replaced and so provides the redo: after nothing becomes [A, B],
    // undo restores nothing and redo [A, B].
    if (RBDocument* doc = document())
        doc->undoManager()->registerUndo(
            this, [this, old = _graphicsToRegroup] { setGraphicsToRegroup(old); });
    _graphicsToRegroup = graphics;
}
