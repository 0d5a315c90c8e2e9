// The interactive canvas of one page of a design: it owns the selection,
// finds the graphic under a point, keeps the geometry of the page it shows
// and paints the page with its graphics.
#pragma once

#include "labelora/inspector/RBInspectedCanvas.h"
#include "labelora/canvas/RBBlankPopUpButtonCell.h"
#include "labelora/canvas/RBInspectorSetAside.h"
#include "labelora/canvas/RBPlaceholderSettings.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBGraphic.h"

#include "platform/appkit/CursorRects.h"
#include "platform/appkit/DragSession.h"
#include "platform/appkit/Responder.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Shadow.h"
#include "platform/text/AttributedString.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QVariantMap>
#include <QWidget>

#include <memory>
#include <optional>

class QContextMenuEvent;
class QKeyEvent;
class QMenu;
class QMouseEvent;

namespace platform {
class Pasteboard;
class RulerScrollView;
class RulerView;
} // namespace platform

extern const QString
    RBGraphicViewSelectionWillChangeNotification; // "RBGraphicViewSelectionWillChangeNotification"
extern const QString RBGraphicViewSelectionDidChangeNotification; // "RBGraphicViewSelectionDidChange"

class RBCurvedLine;
class RBImage;
class HUDWindowController;

class RBGraphicView : public QWidget,
                      public platform::Responder,
                      public RBInspectedCanvas,
                      public RBPlaceholderSettingsDelegate {
public:
    // What the canvas needs from the document window: the document, the zoom
    // factor, the editing mode and the page decorations it draws.
    class WindowController {
    public:
        virtual ~WindowController() = default;
        virtual RBDocument* document() const = 0;
        virtual double zoomFactor() const { return 1.0; }
        virtual bool textMode() const { return false; }
        virtual void drawBackgroundColor(const QRectF& pageRect) { }
        virtual void drawUnderlay(const QRectF& dirtyRect, const QRectF& pageRect) { }
        virtual void drawBackgroundImage(const QRectF& dirtyRect, const QRectF& pageRect) { }
        virtual void drawOverlay(const QRectF& dirtyRect, const QRectF& pageRect, bool printing) { }
        // Curve mode: clicks add points to a curve being made.
        virtual bool bezierMode() const { return false; }
        virtual void setBezierMode(bool on) { }
        // Opens the background picture sheet.
        virtual void backgroundImageSheetAction() { }
        // Opens the settings of a counter field of the text graphic.
        virtual void customizeCounterField(const QVariantMap& rolloverEntry, RBGraphic* textObject) { }
        // The contextual inspector: hidden while a gesture runs, refreshed from the
        // canvas (and shown again) after it; its rotate and flip tools follow rotations.
        virtual void hideContextualInspector() { }
        virtual void updateInspectorFromGraphicView(RBGraphicView* view) { }
        virtual void updateRotateFlipTools() { }
        // The contextual inspector's tool menu for the canvas; null without an inspector.
        virtual std::unique_ptr<QMenu> contextualMenuForView(RBGraphicView* view) { return nullptr; }
        // A design of an envelope layout: the postal guidelines apply.
        virtual bool isEnvelope() const { return false; }
        // Texts of the merge-field menus: a date in format 0 to 22, a time in
        // format 0 to 4, the title of phone format 0 to 13, and the address
        // layout of a text-type title (isMyField for the user's own address).
        virtual QString dateStringForDate(const QDateTime& date, qint64 formatIndex) const { return {}; }
        virtual QString timeStringForDate(const QDateTime& date, qint64 formatIndex) const { return {}; }
        virtual QString phoneFormatStringAtIndex(qint64 index) const { return {}; }
        virtual platform::AttributedString preformattedAddressStringForFieldStr(
            const QString& name, bool isMyField) const
        {
            return {};
        }
    };

    static QColor canvasColor();
    static QColor pageOutlineColor();

    explicit RBGraphicView(QWidget* parent = nullptr);
    ~RBGraphicView() override;
    RBGraphicView(const RBGraphicView&) = delete;
    RBGraphicView& operator=(const RBGraphicView&) = delete;

    // Accessors.
    WindowController* windowController() const { return _windowController; }
    void setWindowController(WindowController* controller) { _windowController = controller; }
    qint64 multitextPageNum() const { return _multitextPageNum; }
    void setMultitextPageNum(qint64 page) { _multitextPageNum = page; }
    RBDocument* document() const;
    // The layers of the canvas's page; null without a document.
    const RBPage* graphics() const;
    double zoomFactor() const;
    // Widget positions are canvas coordinates scaled by the zoom factor.
    QPointF canvasPointFromWidget(const QPointF& point) const { return point / zoomFactor(); }
    RBGraphic* editingGraphic() const { return _editingGraphic; }
    QWidget* editorView() const { return _editorView; }
    void setEditingGraphic(RBGraphic* graphic, QWidget* editorView);

    // Settings, read from the user defaults when the canvas is made.
    bool snapsToGrid() const { return _snapsToGrid; }
    bool showsGridAbove() const { return _showsGridAbove; }
    bool showsGridBelow() const { return _showsGridBelow; }
    // 1: grid over the graphics, 2: under them, 0: none.
    int showsGrid() const;
    // The distance between grid lines ("Grid Spacing"), read on every use.
    double gridSpacing() const;
    QColor gridColor() const { return _gridColor; }
    bool trimToPage() const { return _trimToPage; }
    bool drawPostalGuidelines() const { return _drawPostalGuidelines; }
    bool knobsHidden() const { return _knobsHidden; }
    void setKnobsHidden(bool hidden);
    // Keys held, as the key handling reports them: Space makes the next click drag the
    // page, Command turns resize handles into rotate handles.
    bool spaceKeyIsDown() const { return _spaceKeyIsDown; }
    void setSpaceKeyIsDown(bool down) { _spaceKeyIsDown = down; }
    bool commandKeyDown() const { return _commandKeyDown; }
    void setCommandKeyDown(bool down) { _commandKeyDown = down; }
    QPointF pasteCascadeDelta() const { return _pasteCascadeDelta; }
    void setPasteCascadeDelta(const QPointF& delta) { _pasteCascadeDelta = delta; }

    // Page geometry. The rectangle given is in scaled view units.
    QRectF visiblePageRect() const override { return _visiblePageRect; }
    void setVisiblePageRect(const QRectF& rect);
    qint64 numSubpages() const { return _numSubpages; }
    qint64 numColumns() const { return _numColumns; }
    void setNumSubpages(qint64 subpages, qint64 columns);
    QRectF pageRectForSubpageNum(qint64 subpage) const;

    // Selection.
    QList<RBGraphicRef> selectedGraphics(bool includeLocked) const override;
    // The unlocked selected graphics, front to back in the selected layer.
    QList<RBGraphicRef> orderedSelectedGraphics() const;
    bool graphicIsSelected(const RBGraphic* graphic) const;
    void selectGraphic(const RBGraphicRef& graphic);
    void deselectGraphic(const RBGraphicRef& graphic);
    void selectGraphic2(const RBGraphicRef& graphic);
    void deselectGraphic2(const RBGraphicRef& graphic);
    void clearSelection();
    void selectAll();
    void deselectAll() { clearSelection(); }
    void lock();
    void unlock();

    // Hit testing, in canvas coordinates.
    RBGraphicRef graphicUnderPoint(const QPointF& point, bool checkForPlaceholder) const;
    QList<RBGraphicRef> graphicsIntersectingRect(const QRectF& rect, bool checkSelectedLayerOnly) const;
    // In the graphic's drawing bounds (its group's for a parent), as a click in a
    // flipped view, and hit by its own test with the selection state given.
    static bool graphicIsUnderPoint(const RBGraphic& graphic, const QPointF& point, bool isSelected);
    // The rubber band being dragged; a zero rectangle when none.
    QRectF rubberbandRect() const { return _rubberbandRect; }
    void setRubberband(
        const QRectF& rect, const std::optional<QList<RBGraphicRef>>& graphics, bool deselecting);

    // Redrawing.
    void invalidateGraphic(const RBGraphicRef& graphic) override;
    void invalidateGraphics(const QList<RBGraphicRef>& graphics);
    // The area that invalidateGraphic marks for display, in canvas coordinates.
    QRectF invalidationRectForGraphic(const RBGraphic& graphic) const;
    // The widget pixels that show a canvas rectangle.
    QRect widgetRectFromCanvas(const QRectF& rect) const;

    // Drop shadow for drawing graphics, around their drawing.
    void startShadow();
    void stopShadow();

    // Painting, also used for offscreen renders: draws the dirty rectangles
    // with the painter already set up for canvas coordinates and clipped to them.
    void drawRect(QPainter& painter, const QRectF& dirtyRect);
    void drawRect(QPainter& painter, const QList<QRectF>& dirtyRects);
    void drawDocumentOutline(QPainter& painter, const QRectF& pageRect);
    // Names the undo step of this turn's changes; without any change it names
    // nothing, so that an earlier step keeps its name.
    void nameChangeUndoAction(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 selectedLayerIndex() const;
    const RBLayer* selectedLayer() const;
    qint64 indexInSelectedLayer(const RBGraphic* graphic) const;
    void registerSelectionUndo(const RBGraphicRef& graphic, bool reselect);
    void nameUndoAction(const QString& name);
    void postSelectionWillChange();
    void postSelectionDidChange();
    // The group members at the parent's run, or g alone; empty when g is a
    // grouped graphic outside the selected layer.
    QList<RBGraphicRef> groupRunOfGraphic(const RBGraphicRef& graphic) const;
    // The grid over the dirty part of every subpage.
    void drawGrid(QPainter& painter, const QList<QRectF>& pages, const QRectF& dirtyRect) const;

    WindowController* _windowController = nullptr;
    QList<RBGraphicRef> _selectedGraphics;
    QRectF _rubberbandRect;
    std::optional<QList<RBGraphicRef>> _rubberbandGraphics;
    bool _rubberbandIsDeselecting = false;
    RBGraphic* _editingGraphic = nullptr;
    QWidget* _editorView = nullptr;
    QPointF _pasteCascadeDelta { 10, 10 };
    QColor _gridColor;
    bool _snapsToGrid = false;
    bool _showsGridAbove = false;
    bool _showsGridBelow = false;
    bool _knobsHidden = false;
    bool _trimToPage = false;
    bool _drawPostalGuidelines = false;
    qint64 _multitextPageNum = 0;
    QRectF _visiblePageRect;
    qint64 _numSubpages = 1;
    qint64 _numColumns = 1;
    platform::Shadow _shadow;
    bool _spaceKeyIsDown = false;
    bool _commandKeyDown = false;

public:
    // ---- Snapping, guides and grid ----
    // The grid spacing while snapping is on, else 1; read from the settings on every use.
    double snapSpacing() const;
    // P + floor(0.5 + (v - P) / g) * g, P the page origin and g the snap spacing.
    double roundToGrid(double value, double origin) const;
    QPointF snapPointToGrid(const QPointF& point) const;
    // Moves the top-left corner to the grid and keeps the size.
    QRectF snapRectToGrid(const QRectF& rect) const;
    void setSnapsToGrid(bool snaps) { _snapsToGrid = snaps; }
    // The point moved so that the dragged selection lines up with the nearest
    // graphic or page edge within the sensitivity; shows the guides it follows.
    QPointF checkDynamicGuidesAtPoint(const QPointF& point, const QPointF& selOriginOffset,
        const QSizeF& draggedImageSize, double sensitivity, const QList<RBGraphicRef>& ignoreGraphics);
    QPointF checkPoint(const QPointF& point, const QPointF& selOriginOffset, const QSizeF& selectionSize,
        double sensitivity, const QRectF& candidate, bool& foundHMatch, double& hDistance, bool& foundVMatch,
        double& vDistance);
    void addHorizontalDynamicGuide(const QRectF& guide);
    void addVerticalDynamicGuide(const QRectF& guide);
    const QList<QRectF>& horizontalDynamicGuides() const { return _horizontalDynamicGuides; }
    const QList<QRectF>& verticalDynamicGuides() const { return _verticalDynamicGuides; }
    void resetDynamicGuides();
    // Removes the guides after a short while; every call restarts the wait.
    void scheduleHideDynamicGuides();
    bool hideDynamicGuidesPending() const;
    // Strokes the guides shown as hairlines in the system blue, over the graphics.
    void drawDynamicGuides(QPainter& painter) const;
    static constexpr double dynamicGuidesLifetime = 0.15;
    // 0 hides the grid, 1 shows it over the graphics, 2 under them; other values hide it.
    void setShowsGrid(int where);
    void setGridColor(const QColor& color);
    // Every how many grid lines a major line is drawn ("Grid Guide Spacing").
    qint64 guideSpacing() const;
    void trimToPageAction();
    void postalGuidelinesAction();
    // Minor lines every spacing units from the origin at half the colour's alpha, and
    // every majorInterval-th line in the colour itself, inside rect.
    static void drawGridLines(QPainter& painter, qint64 majorInterval, const QColor& color, double spacing,
        const QPointF& origin, double zoom, const QRectF& rect);

private:
    static bool drawsDynamicGuides();
    void addDynamicGuide(const QRectF& guide, QList<QRectF>& guides, bool horizontal);
    void redisplayGuideArea(const QRectF& area);

    // The target of a delayed perform; its destructor cancels the request.
    struct PerformRequest {
        ~PerformRequest();
    };
    QList<QRectF> _horizontalDynamicGuides;
    QList<QRectF> _verticalDynamicGuides;
    PerformRequest _hideGuidesRequest;

public:
    // ---- Groups ----
    // The parent of the group the graphic belongs to (itself when it has children),
    // searched in the selected layer or in the page's layer that holds it; null when none.
    RBGraphicRef groupParentOfGraphic(
        const RBGraphicRef& graphic, bool checkSelectedLayerOnly) const override;
    // The parent followed by its children in the selected layer.
    QList<RBGraphicRef> groupMembersOfParent(const RBGraphicRef& parent) const override;
    void group();
    void ungroup();
    bool groupCommandEnabled() const;
    bool ungroupCommandEnabled() const;
    // Turns the whole group about the centre of its group bounds.
    void setRotation(double degrees, const RBGraphicRef& parent) override;

public:
    // ---- Mouse tracking ----
    // Posted with the canvas as object.
    static const QString RBMouseDownInGraphicViewNotification; // "RBMouseDownInGraphicViewNotification"
    static const QString RBStopEditingTextDuringDrag; // "RBStopEditingTextDuringDrag"
    // User info "placeholderTypeStr": the placeholder's type, "Photo" or "Paper".
    static const QString RBPlaceholderDoubleClicked; // "RBPlaceholderDoubleClicked"
    // Posted with each moved graphic as object.
    static const QString RBDraggingGraphicNotification; // "RBDraggingGraphicNotification"

    // The mouse-down from which a drag of the selection may start; kept as a copy.
    const QMouseEvent* downEvent() const { return _downEvent.get(); }
    void setDownEvent(const QMouseEvent* event);
    // A press (or, as a double-click event, the second click) of the left button.
    void mouseDown(const QMouseEvent& event);
    void mouseDragged(const QMouseEvent& event);
    void mouseUp(const QMouseEvent& event);
    void selectAndTrackMouseWithEvent(const QMouseEvent& event);
    // One move step of the dragged selection to the canvas point; an x of -1 stands
    // for the pointer of the event being handled.
    void performMoveLoop(const QPointF& point);
    // Scrolls the enclosing scroll area so that the page follows the pointer.
    void handDragWithEvent(const QMouseEvent& event);
    void rubberbandSelectWithEvent(const QMouseEvent& event);
    // True when the point lies on the tab of the one selected address box; the
    // text-type menu then acts on that box.
    bool textTabUnderPoint(const QPointF& point);
    // Moves the selection with the pointer from the mouse-down until the button goes up.
    void startDrag(const QMouseEvent& event);
    bool dragOriginatedInThisView() const { return _dragOriginatedInThisView; }
    bool draggingGraphic() const { return _draggingGraphic; }
    bool rubberbandIsDeselecting() const { return _rubberbandIsDeselecting; }
    // What the field and text-type menus act on.
    void displayFieldMenuAtPoint(const QPointF& point, const QString& propertyName);
    void displayTextTypeMenuAtPoint(const QPointF& point);
    const std::shared_ptr<class RBTextArea>& targetTextObject() const { return _targetTextObject; }
    const QVariantMap& fieldMenuRolloverDict() const { return _fieldMenuRolloverDict; }

private:
    // The pointer of the mouse event being handled, kept on the screen so that it
    // stays right while the canvas scrolls under it.
    struct CurrentMouse {
        QPointF globalPoint;
        Qt::KeyboardModifiers modifiers;
    };
    void setCurrentMouse(const QMouseEvent& event);
    QPointF currentMousePoint() const;
    // Moves a graphic of the dragged selection and redraws its old and new place.
    void moveDraggedGraphic(const RBGraphicRef& graphic, const QPointF& delta);
    void alignSelectionToDynamicGuides();
    bool trackKnobUnderPoint(const RBGraphicRef& graphic, const QPointF& point, const QMouseEvent& event);
    bool trackRolloverFieldAtPoint(const RBGraphicRef& graphic, const QPointF& point);
    void selectWithUndoName(const RBGraphicRef& graphic);
    void deselectWithUndoName(const RBGraphicRef& graphic);
    void swallowMouseUntilUp();

    // Deletes where the event's class is complete.
    struct MouseEventDeleter {
        void operator()(QMouseEvent* event) const;
    };
    std::unique_ptr<QMouseEvent, MouseEventDeleter> _downEvent;
    CurrentMouse _currentMouse;
    QPointF _lastPoint;
    QPointF _origPoint;
    QPointF _selOriginOffset;
    QRectF _selBounds;
    QRectF _selShadowBounds;
    bool _constrainedH = false;
    bool _constrainedV = false;
    bool _dragOriginatedInThisView = false;
    bool _draggingGraphic = false;
    std::shared_ptr<class RBTextArea> _targetTextObject;
    QVariantMap _fieldMenuRolloverDict;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

public:
    // ---- Knob tracking ----
    // Drags the knob until the mouse goes up: resize handles resize (several selected
    // graphics together), with Command any handle rotates; one undo step.
    void trackKnob(int knob, const RBGraphicRef& graphic, const QMouseEvent& event);
    // Resizes the graphic (a group parent with its members) so that the knob follows the
    // canvas point; answers the knob to go on with, its mirror once the pointer has
    // crossed the opposite side. The size is measured from preResizeBounds, which moves
    // only on such a crossing.
    int resizeGraphic(const RBGraphicRef& graphic, int knob, const QPointF& point, QRectF& preResizeBounds,
        bool constrainProportions, bool constrainCenter, bool resetStaticPoint, QSizeF minimumSize);
    // Sets the rotation (the group's when grouped) to the pointer's turn about the centre
    // since initialAngle was taken, in whole degrees; with constrainAngle in steps of 45.
    // Answers the initial angle for the next event.
    double rotateGraphic(const RBGraphicRef& graphic, int knob, const QPointF& point, double initialAngle,
        bool constrainAngle);
    // As a minimum size: no minimum; as an initial angle: none taken yet.
    static constexpr double knobUnsetValue = 65535.0;

private:
    // The members' bounds when a group resize began: every step scales them from there,
    // so that a member raised to its minimum size on the way keeps its proportions.
    QHash<const RBGraphic*, QRectF> _groupResizeStartBounds;

public:
    // ---- Graphics under the mouse, graphic names and regrouping ----
    // Lists the graphics of the selected layer under the point (canvas coordinates),
    // a group as "GROUP" followed by its members; the item tagged n in its data
    // selects the n-th entry. Null when it would list fewer than two items.
    std::unique_ptr<QMenu> buildMenuOfGraphicsUnderPoint(const QPointF& point);
    // Selects what the item with this tag stands for, found again under the point
    // of the last menu built; an unknown tag changes nothing.
    void hitGraphicsMenuAction(qint64 tag);
    // The display name of the graphic's kind, from table "Graphic Type Names".
    QString nameForGraphic(const RBGraphic& graphic) const override;
    // Takes the selected group apart and selects the graphic alone; the next
    // selection change groups the former members again.
    void selectSubGraphicInGroup(const RBGraphicRef& graphic) override;
    // Selects those of the graphics still in the selected layer and groups them
    // when there are several; given the waiting members, it forgets them first.
    void regroupGraphics(const QList<RBGraphicRef>& graphics);

private:
    // One entry of the graphics-under-the-mouse menu, in menu order.
    struct HitGraphicsEntry {
        enum Kind { Single, Group, Member };
        Kind kind;
        RBGraphicRef graphic; // for a group, the member that was hit
    };
    QList<HitGraphicsEntry> hitGraphicsEntriesAtPoint(const QPointF& point) const;
    // Regroups the members of a group taken apart for editing one of them, if any.
    void regroupWaitingGraphics();
    // Undoably, so that undo and redo bring back a regrouping still to come.
    void setGraphicsToRegroup(const std::optional<QList<RBGraphicRef>>& graphics);

    QPointF _hitGraphicsMenuPoint;
    std::optional<QList<RBGraphicRef>> _graphicsToRegroup;

public:
    // ---- Text editing and cursor rectangles ----
    // Lays a text editor over the graphic; undoing ends the editing again.
    void startEditingGraphic(const RBGraphicRef& graphic, const QMouseEvent* event, bool selectContents);
    // Takes the editor away; undoing starts the editing again.
    void endEditing();
    // The cursor rectangles are rebuilt on their next use.
    void invalidateCursorRects();
    // Shows the cursor of the cursor rectangles under the pointer.
    void updateCursorAt(const QPointF& widgetPoint);
    // Installs the cursor rectangles for the mode, the keys held and the selection.
    void resetCursorRects();
    // The installed cursor rectangles, in canvas coordinates; rebuilt first when invalidated.
    const platform::CursorRects& cursorRects();

private:
    friend class RBCanvasEditingHost;

    // The cursors made at set-up from the named images.
    struct Cursors {
        Cursors();
        platform::Cursor bezierTool, bezierControl, bezierModifier, dottedIBeam, hResize, vResize,
            upperRightResize, upperLeftResize, fieldPopup, modifierKnob, upperLeftRotate, upperMiddleRotate,
            upperRightRotate, middleLeftRotate, middleRightRotate, lowerLeftRotate, lowerMiddleRotate,
            lowerRightRotate;
    };
    // Joins the canvas to the editing host while it lives; on the way out it
    // ends the editing and takes the editors back before the canvas's children go.
    struct EditingSession {
        explicit EditingSession(RBGraphicView* view);
        ~EditingSession();
        EditingSession(const EditingSession&) = delete;
        EditingSession& operator=(const EditingSession&) = delete;
        RBGraphicView* view;
    };
    QRectF visibleCanvasRect() const;
    void addTextCursorRects(const QRectF& visible);
    void addHandleCursorRects();

    Cursors _cursors;
    platform::CursorRects _cursorRects;
    bool _cursorRectsValid = false;
    bool _cursorUpdatePending = false;
    // The graphic being edited, to know at the end whether it still exists.
    std::weak_ptr<RBGraphic> _editingGraphicRef;
    EditingSession _editingSession { this };

public:
    // ---- Arrange, align, distribute, size, delete and duplicate ----
    // Posted with the graphic as object; the design editor repeats the change on matching pages.
    static const QString RBInsertGraphicNotification; // "RBInsertGraphicNotification"
    static const QString RBDeleteGraphicNotification; // "RBDeleteGraphicNotification"
    void bringForward() override;
    void sendBackward() override;
    void bringToFront() override;
    void sendToBack() override;
    // Lines the selection up with its first selected graphic.
    void alignSelection(AlignEdge edge) override;
    // Horizontal when tag / 1000 is 12, else vertical.
    void distributeEvenly(qint64 tag) override;
    void makeSameWidth() override;
    void makeSameHeight() override;
    void makeNaturalSize();
    // The delete command: ends a crop, takes points off the curve being made, or
    // deletes the selection (selected points of a curve only).
    void deleteSelection();
    void duplicate();
    // A copy for this canvas's page: the document, the zoom and the page origin.
    RBGraphicRef copyOfGraphic(const RBGraphic& original) const;

private:
    // Moves the ordered selection to the gap of the selected layer on every
    // page with the same parent page, from its last graphic or from its first.
    void moveOrderedSelectionToGap(qint64 gap, bool lastFirst);
    // Posts the delete notice, deselects and removes the graphic from the selected layer.
    void removeGraphicFromPage(const RBGraphicRef& graphic);

public:
    // ---- Keys, nudging, menu validation and the contextual menu ----
    // Moves the selection (or a curve's selected points) and snaps it to guides within 0.99.
    void moveSelectedGraphicsByPoint(const QPointF& delta);
    // Hides the knobs and the inspector until half a second after the last call.
    void hideKnobsMomentarily();
    void unhideKnobs();
    bool unhideKnobsPending() const;
    static constexpr double knobsHiddenLifetime = 0.5;
    // Escape: ends a crop or the curve being made.
    void cancelOperation();
    // Return: finishes a crop.
    void insertNewline();
    bool validateUserInterfaceItem(platform::ValidatedItem& item) override;
    // The contextual menu for a right click at the widget point; null for none.
    std::unique_ptr<QMenu> menuForEvent(const QPointF& widgetPoint);
    bool isCroppingImage() const override { return croppingImage() != nullptr; }

    // What the inspectors read of the canvas.
    QWidget* canvasWidget() override { return this; }
    RBGraphicView* graphicView() override { return this; }
    QRectF screenFrameOfCanvasRect(const QRectF& canvasRect) const override;
    QRectF scrollViewScreenFrame() const override;
    QRectF visibleScreenFrame() const override;
    platform::UndoManager* undoManager() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void registerActions();
    void flagsChanged(Qt::KeyboardModifiers modifiers);

    PerformRequest _unhideKnobsRequest;

public:
    // ---- Curve point editing ----
    RBCurvedLine* editingBezierGraphic() const { return _editingBezierGraphic; }
    // Starts making or extending the curve (shows the hint window), or with null ends it.
    void setEditingBezierGraphic(RBCurvedLine* curve);
    bool triggerBezierToolCursor() const { return _triggerBezierToolCursor; }
    // The hint shown while a curve is made; null before the first curve.
    static QWidget* curveHintWindow();
    // A click in curve mode: adds a point, or closes the curve on its first point.
    void trackBezierMouseWithEvent(const QMouseEvent& event);
    void trackBezierControlPointAtIndex(
        qint64 index, RBCurvedLine* curve, const QMouseEvent& event, bool wasSelected);
    void trackBezierModifierPointAtIndex(
        qint64 index, bool isFirstModifier, RBCurvedLine* curve, const QMouseEvent& event);
    // Snaps a dragged curve point to the other points of the selected unturned curves.
    QPointF checkBezierGuidesAtPoint(
        const QPointF& point, double sensitivity, const RBCurvedLine* ignoreGraphic, qint64 ignorePointIndex);

private:
    // Delete in curve mode: the last point goes, the curve with its only point.
    void deleteLastPointOfEditedCurve();
    void placeCurveHint(const RBCurvedLine& curve);
    // Leaves curve mode after the curve being made is gone or done.
    void endCurveMaking();

    RBCurvedLine* _editingBezierGraphic = nullptr;
    // Ends curve making when the curve leaves the page (an undo of its insert).
    std::weak_ptr<RBGraphic> _editingBezierGraphicRef;
    bool _triggerBezierToolCursor = false;

public:
    // ---- Clipboard and inserting graphics ----
    // Puts the selection on the clipboard as graphics data with its PNG and TIFF picture.
    void copy();
    void cut();
    // Graphics data (cascaded), picture files or a picture from the clipboard.
    void paste();
    qint64 pasteCascadeNumber() const { return _pasteCascadeNumber; }
    // An image graphic of the picture file at its natural size (shrunk to fit the
    // page) or at the size given on screen, centred on the point ((-1, -1): the
    // page) and selected alone; false for a file that is no picture we read.
    bool makeNewImageFromContentsOfFile(const QString& path, const QPointF& point, const QSizeF& size);
    // The first picture type the pasteboard offers, written to a new file in the
    // auto-recover folder and placed centred on the page; false without one.
    bool makeNewImageFromPasteboard(const platform::Pasteboard& pasteboard);

    // New graphics keeping their arrangement, their joint bottom-left corner at the
    // point ((-1, -1): centred in the visible part of the page), and selected;
    // from the libraries, groups stay groups and places go to the grid.
    void insertGraphics(const RBLayer& graphics, QPointF point, bool originatedInShapesMatrix);
    // The visible part of the page, in canvas coordinates.
    QRectF visiblePartOfPage() const;
    // The group whose last member is graphics[index]; answers its parent's index.
    qint64 insertGroupStartingAtIndex(
        qint64 index, const RBLayer& graphics, const QPointF& point, const QRectF& arrayBounds);
    // One graphic with its bottom-left corner at the point (shifted 10 units per
    // group index), shrunk to fit the page; not selected.
    void insertGraphic(
        const RBGraphicRef& graphic, const QPointF& point, bool originatedInShapesMatrix, qint64 groupIndex);
    void makeNewGraphicsFromPasteboard(
        const platform::Pasteboard& pasteboard, const QPointF& point, bool originatedInShapesMatrix);
    // Asks how a kit paper or a quick page is to be used (unless the answer was
    // kept), gives it the chosen role and inserts it again.
    void confirmInsertSpecialGraphic(const std::shared_ptr<class RBImage>& graphic);
    // Where the pointer was at the last drop; pictures inserted at a point are centred on it.
    QPointF dropPoint() const { return _dropPoint; }
    void setDropPoint(const QPointF& point) { _dropPoint = point; }

private:
    // Gives the graphic the document, page origin and zoom, inserts it in front
    // of the selected layer and posts the insert notice.
    void insertGraphicOnPage(const RBGraphicRef& graphic);
    // One alert naming the files that gave no picture.
    void alertUnreadablePictures(const QStringList& names);
    // A new file of its own in the auto-recover folder, created exclusively; empty when none could be.
    QString newAutoRecoverFile(const QByteArray& data, const QString& extension);
    // Copies the image's kit picture into the auto-recover folder and clears the kit path;
    // answers the copy, or empty, changing nothing, when it is no readable picture or
    // cannot be copied.
    QString takeKitPicture(class RBImage& image);
    // The ends of the paper and quick page questions.
    void insertPaperSheetDidEnd(const std::shared_ptr<class RBImage>& graphic, qint64 code, bool suppress);
    void insertQuickPageSheetDidEnd(const std::shared_ptr<class RBImage>& graphic, qint64 code, bool suppress);
    void nameInsertOfAnsweredGraphic(const class RBImage& graphic);
    // The paper's kit picture becomes the page background.
    void usePaperAsBackground(const class RBImage& paper);

    QPointF _dropPoint;

    qint64 _pasteboardChangeCount = -1;
    qint64 _pasteCascadeNumber = 0;

public:
    // ---- Rulers ----
    // The rulers of the enclosing ruler scroll view, null without one.
    platform::RulerView* horizontalRuler() const;
    platform::RulerView* verticalRuler() const;
    // Whether the enclosing scroll view shows its rulers.
    bool rulersShown() const;
    // Clears the rulers' markers; the canvas places none.
    void updateRulers();
    // Hides shown rulers, else shows them (sizing their reserved areas the first time).
    void toggleRuler();
    // Three ruler lines per ruler follow a moving rectangle (canvas coordinates):
    // its left, middle and right edges, and its top, middle and bottom.
    void beginEchoingMoveToRulers(const QRectF& rect);
    void continueEchoingMoveToRulers(const QRectF& rect);
    void stopEchoingMoveToRulers();
    // The last echoed rectangle in each ruler's coordinates; zero while no echo runs.
    QRectF horizontalRulerLineRect() const { return _horizontalRulerLineRect; }
    QRectF verticalRulerLineRect() const { return _verticalRulerLineRect; }
    // The enclosing scroll view scrolled: a running drag of the selection follows the pointer.
    void viewDidScroll();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    platform::RulerScrollView* enclosingRulerScrollView() const;
    // The rectangle in the coordinates of the horizontal and of the vertical ruler.
    void rulerLineRects(const QRectF& rect, QRectF& horizontal, QRectF& vertical) const;
    void observeEnclosingScrollView();

    QRectF _horizontalRulerLineRect;
    QRectF _verticalRulerLineRect;
    bool _initedRulers = false;
    QPointer<QWidget> _observedScrollArea;

public:
    // ---- Drag and drop ----
    // Posted by the in-canvas text view around a drag of its text.
    static const QString RBDragStartedInTextViewNotification; // "RBDragStartedInTextViewNotification"
    static const QString RBDragEndedInTextViewNotification; // "RBDragEndedInTextViewNotification"
    // Posted by the favourites library when it takes graphics from a pasteboard.
    static const QString RBGraphicAddedToFavorites; // "RBGraphicAddedToFavorites"
    // Merge fields beside dragged text: ranges of the text with their field dictionaries.
    static const QString ABSFieldPboardType; // "ABSFieldPboardType"

    platform::DragOperations draggingEntered(const platform::DraggingInfo& info);
    platform::DragOperations draggingUpdated(const platform::DraggingInfo& info);
    void draggingExited();
    // True when the drop changed the design.
    bool performDragOperation(const platform::DraggingInfo& info);
    platform::DragOperations dragOperationForDraggingInfo(const platform::DraggingInfo& info);
    QPointF draggedImageCorrectionForPoint(const QPointF& point, const QPointF& imageLocation) const;
    // Text from the pasteboard: added to the text being edited under the drop point,
    // else a new text box with its bottom-left corner at the point; true when it was.
    bool makeNewTextObjectFromPasteboard(const platform::Pasteboard& pasteboard, const QPointF& point);
    bool dropPictureOnPlaceholder(const platform::Pasteboard& pasteboard, const RBGraphicRef& target);
    RBGraphic* dragImageTarget() const { return _dragImageTarget; }
    bool draggingTextFromTextView() const { return _draggingTextFromTextView; }
    QSizeF fieldTextSize() const { return _fieldTextSize; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Option- or Ctrl-drag: copies in front of the selected layer become the selection.
    QList<RBGraphicRef> insertDragCopies(const QList<RBGraphicRef>& graphics);
    // The outline of the dragged selection, half transparent.
    QImage dragImageForSelection() const;
    // Registered when the canvas is made.
    void observeDragNotifications();
    // The favourites library took the dragged graphics: the drag's own changes are taken back.
    void graphicAddedToFavorites();
    void forgetDragImageTarget();
    // Ends editing a text that the drop does not go to.
    void stopEditingTextForDrag();

    QSizeF _fieldTextSize;
    RBGraphic* _dragImageTarget = nullptr;
    bool _draggingTextFromTextView = false;
    // The running drag of the selection: the originals when it drags copies, and the copies.
    QList<RBGraphicRef> _dragOriginals;
    QList<RBGraphicRef> _dragCopies;
    platform::DragOperations _lastDragOperation = platform::DragOperationNone;
    platform::ScopedObserver _dragObservers;
public:
    // ---- Cropping ----
    // 1 for one selected image graphic, 2 for one image crop, else 0.
    qint64 cropUncropCommandType() const;
    // 1 for an image graphic with a closed shape, 2 with a text box, else 0.
    qint64 cropWithShapeCommandType() const;
    void cropUncrop();
    void cropWithShape();
    // Crops the selected image graphic with a temporary frame.
    void crop(bool withShape);
    // Turns the selected image crop back into an image graphic; keepShape keeps
    // the shape even when it has nothing of its own to show.
    void uncrop(bool keepShape);
    // Uncrops the selected image crop and crops it again with the same shape.
    void recrop() override;
    void finishCroppingImage() override;
    void cancelCrop() override;
    // Opens the inspector's mask tools.
    void maskImage();
    // The crop tools, while a crop is in progress.
    void zoomCroppedImageToWidth(double width) override;
    void rotateCroppedImageByDegrees(double degrees) override;
    void constrainCropImageProportions(bool constrain) override;
    // Width over height; 0 frees the mask.
    void constrainCropProportionsToRatio(double ratio) override;
    void tileCroppedImage(bool tile) override;
    // The picture and the mask of the crop in progress; null when none.
    RBImage* croppingImage() const override;
    RBGraphic* croppingShape() const override;
    bool croppingWithShapeOrText() const override { return _croppingWithShapeOrText; }
    // Undoably, so that the crop state travels with undo and redo.
    void setImageGraphicForCrop(const std::shared_ptr<RBImage>& image, const RBGraphicRef& shape,
        qint64 shapeFillType, bool usingShapeOrText);
    void cropImage(const std::shared_ptr<RBImage>& image, const RBGraphicRef& shape, bool usingShapeOrText);
    // Moves the selected crop graphic with the pointer until the button goes up.
    void dragCroppingImageOrShape(const QMouseEvent& event);
    // A straight line, or a curve that is not closed: no mask and no placeholder fill.
    static bool isOpenLine(const RBGraphic& graphic);

private:
    void registerCropAndPlaceholderActions();
    // Enabling, title and check mark of a crop or placeholder command; nullopt for other items.
    std::optional<bool> validateCropAndPlaceholderItem(platform::ValidatedItem& item) const;
    // A group of the crop's undo step; revertsHere marks where a cancelled
    // re-crop goes back to (the first such mark counts).
    void beginCropUndoGroup(bool revertsHere);
    // Ends every group the crop opened, naming the step when a name is given.
    void endCropUndoGroups(const QString& actionName);
    // Clears the crop state and closes its groups without committing.
    void abandonCrop();
    // Selecting or deselecting anything but the crop graphics commits the crop.
    void finishCropUnlessCropGraphic(const RBGraphic* graphic);
    // Closes the crop's undo groups when the canvas goes away.
    struct CropSession {
        ~CropSession();
        RBGraphicView* view;
    };

    std::weak_ptr<RBImage> _imageGraphicForCrop;
    std::weak_ptr<RBGraphic> _shapeGraphicForCrop;
    qint64 _origShapeGraphicForCropFillType = 0;
    bool _croppingWithShapeOrText = false;
    bool _recropping = false;
    QRectF _origPlaceholderImageBounds;
    bool _tileCroppedImage = false;
    std::optional<QList<RBGraphicRef>> _postCropGroupedGraphics;
    int _cropUndoGroups = 0;
    std::optional<size_t> _cropRevertMark;
    CropSession _cropSession { this };

public:
    // ---- Placeholders ----
    // The placeholder command: with the selection a placeholder, undefines it;
    // otherwise asks for the kind of text placeholder or opens the settings sheet.
    void defineAsPlaceholder(bool isPlaceholderNow) override;
    void editPlaceholderSettings();
    void addTextToShape();
    void textPlaceholderSheetDidEnd(qint64 returnCode);
    void placeholderSheet(RBPlaceholderSettings* sheet, bool didDismissWithSave) override;
    RBPlaceholderSettings* placeholderSettingsSheet() const { return _placeholderSheet.get(); }
    // A picture dropped on a placeholder: its image, else the file at path.
    struct PlaceholderRequest {
        std::weak_ptr<RBGraphic> graphic;
        QImage droppedImage;
        QString droppedImageFilename;
        QPointF dropPoint;
    };
    // True when the placeholder was handled completely; false when the filling
    // goes on in finishReplacingPlaceholderGraphic, at once or after the alert.
    bool replacePlaceholderGraphic(
        const RBGraphicRef& graphic, const QImage& picture, const QString& path, const QPointF& dropPoint);
    void finishReplacingPlaceholderGraphic(const PlaceholderRequest& request);
    void replacePlaceholderImageSheetDidEnd(qint64 returnCode, const PlaceholderRequest& request);
    // Label positions of vertical labels as the sheet shows them and back;
    // values outside 1 to 8 pass unchanged.
    static qint64 sheetPositionForVerticalLabel(qint64 stored);
    static qint64 storedPositionForVerticalLabel(qint64 shown);

private:
    // The inspector is hidden and detached while a sheet or alert is up.
    void hidePlaceholderInspector();
    void restorePlaceholderInspector();
    RBPlaceholderSettings* showPlaceholderSheet();
    void showTextPlaceholderAlert(bool showsSuppressionButton);
    void fillImagePlaceholder(RBGraphic& graphic, const QImage& picture, const QString& path);
    // Gives the graphic the dropped picture; false when it has no pixels or does not load.
    static bool loadDroppedPicture(RBGraphic& graphic, const QImage& picture, const QString& path, bool locateMask);
    std::unique_ptr<RBPlaceholderSettings> _placeholderSheet;
    // Put back should the canvas go while a sheet is up.
    RBInspectorSetAside _origInspector;

public:
    // ---- Merge-field and text-type menus ----
    void textPopupMenuAction(RBPopUpButton* button);
    void removeTextPopupButton();
    RBPopUpButton* fieldMenuButton() const { return _fieldMenuButton; }
    RBPopUpButton* textTypeMenuButton() const { return _textTypeMenuButton; }
    // What the menus act on, as a click on a field or an address tab sets it.
    void setTextMenuTarget(const std::shared_ptr<RBTextArea>& text, const QVariantMap& rolloverEntry)
    {
        _targetTextObject = text;
        _fieldMenuRolloverDict = rolloverEntry;
    }
    // Where the date and time menus take today from.
    void setFieldMenuClock(std::function<QDateTime()> clock) { _fieldMenuClock = std::move(clock); }

private:
    QDateTime fieldMenuDate() const;
    QStringList phoneFormatTitles() const;
    // Null when the field has no menu.
    std::unique_ptr<RBBlankPopUpButtonCell> fieldMenuCell(const QString& propertyName) const;
    void applyFieldMenuChoice(qint64 index);
    void applyTextTypeChoice(const QString& title, qint64 index);

    QPointer<RBPopUpButton> _fieldMenuButton;
    QPointer<RBPopUpButton> _textTypeMenuButton;
    std::weak_ptr<RBTextArea> _fieldMenuTarget;
    QVariantMap _fieldMenuEntry;
    std::weak_ptr<RBTextArea> _textTypeMenuTarget;
    std::function<QDateTime()> _fieldMenuClock;
};
