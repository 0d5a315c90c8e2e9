// The design mode of a document window: the page canvases inside a page sheet
// view and a zoom scroll view, the drawers beside them, and the link between
// the canvases and the inspectors, which it refreshes at most once per pass
// of the event loop. Its jobs live in files of their own: life and the
// selected page here, the notification table, the inspector refresh, the
// drawers, page layout and zoom, and the view controls.
#pragma once

#include "labelora/canvas/RBEditorDrawer.h"
#include "labelora/canvas/RBEditorHost.h"
#include "labelora/canvas/RBInspectorSetAside.h"
#include "labelora/canvas/RBPlaceholderSettings.h"
#include "labelora/model/LabeloraNotifications.h"
#include "labelora/model/RBGraphic.h"
#include "labelora/model/RBGraphicsStore.h"
#include "labelora/model/RBPlaceholderStyle.h"

#include "platform/appkit/Responder.h"
#include "platform/foundation/Color.h"
#include "platform/foundation/NotificationCenter.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <array>
#include <functional>
#include <memory>

class QWidget;
class RBCounterController;
class RBDocument;
class RBEditSheets;
class RBGraphicView;
class RBPageView;
class RBTextArea;
class RBTextView;
class RBZoomScrollView;

// Posted by the preferences: ruler units, page layout and the resolution pop-up.
extern const QString RBUnitsTypeChanged; // "RBUnitsTypeChanged"
extern const QString RBRefreshEditView; // "RBRefreshEditView"
extern const QString RBUpdateDpiPopup; // "RBUpdateDpiPopup"

class RBEditController : public QObject, public platform::Responder, public RBPlaceholderSettingsDelegate {
public:
    RBEditController();
    ~RBEditController() override;
    RBEditController(const RBEditController&) = delete;
    RBEditController& operator=(const RBEditController&) = delete;

    // The drawers' maker, installed by the application.
    static void setDrawerFactory(RBEditorDrawerFactory factory);
    // The new-design wizard's name of a project type, installed by the application.
    static void setProjectNameForType(std::function<QString(qint64)> namer);

    // ---- Life, called by the document window controller ----
    void setWindowController(RBEditorHost* controller);
    // Puts the editor's view into the view with that frame (the view's
    // coordinates) and gives the selected canvas the keyboard.
    void showPageInView(QWidget* view, const QRectF& frame);
    // Takes the editor's view out of the window, keeping it; answers its frame.
    QRectF hidePage(bool closing);
    void saveState(double zoomSliderValue);
    void restoreState();
    void resetAllControls(bool closing);

    // ---- Accessors ----
    RBDocument* document() const;
    RBEditorHost* windowController() const { return _windowController; }
    const QList<RBGraphicView*>& graphicViews() const { return _graphicViews; }
    qint64 numberOfPages() const { return _graphicViews.size(); }
    RBPageView* pageView() const { return _pageView; }
    RBZoomScrollView* scrollView() const { return _scrollView; }
    QWidget* mainView() const { return _mainView.get(); }
    RBGraphicView* selectedGraphicView() const { return _selectedGraphicView; }
    QList<RBGraphicRef> selectedGraphics(bool includeLocked) const;
    QWidget* editorView() const;
    qint64 selectedPageNum() const;
    qint64 openDrawerIndex() const { return _openDrawerIndex; }
    bool textMode() const { return _textMode; }
    double zoomFactor() const;
    bool snapToGrid() const;
    int showsGrid() const;
    bool rulersAreVisible() const;
    // The inspectors wait for the window's next update.
    bool needsUpdate() const { return _needsUpdate; }

    // ---- Commands of the selected canvas ----
    void bringForward();
    void sendBackward();
    void bringToFront();
    void sendToBack();
    void makeNaturalSize();
    void distributeEvenly(qint64 tag);

    // ---- Selected page, selection and redrawing ----
    // Undoable as "Select Page".
    void selectGraphicView(RBGraphicView* view);
    void deselectAll();
    void redrawGraphicViews();
    // A page beyond the canvases beeps.
    void invalidateGraphic(const RBGraphicRef& graphic, qint64 page);

    // ---- Text mode ----
    void setTextMode(bool on);
    void endEditingAndSelect();

    // ---- Drawers ----
    // -1 closes the open drawer but keeps "Graphics Drawer Open"; the open
    // drawer's index closes it; 0 to 3 opens that drawer.
    void toggleDrawer(qint64 index);
    RBEditorDrawer* drawerAtIndex(qint64 index) const;
    void setGraphicsDrawerMode(qint64 mode);
    void importVellumark(const QString& path, qint64 currentIndex, qint64 numFiles);
    void setShiftKeyDown(bool down);

    // ---- Layout record and description line ----
    // Actual size first, then the document's (undoable) layout record.
    void setDimensionInfo(const QVariantMap& layout);
    // The paper maker and card stock of the design's layout.
    void selectedManufacturerName(QString& manufacturerName, QString& cardStockName) const;

    // ---- Inspectors ----
    // The once-per-pass refresh; a window other than the editor's keeps it waiting.
    void windowDidUpdate(const QWidget* window);
    // The Smart Inspector places itself under the selection.
    void centerInspectorWindow();

    // ---- Page layout and zoom ----
    QSizeF paperSize() const;
    qint64 numberOfSubpages() const { return 1; }
    void updateView();
    void updateViewForPaperSize(const QSizeF& size, qint64 numSubpages);
    void scrollerFrameChanged();
    void scrollerFrameChangedForPaperSize(const QSizeF& size, qint64 numSubpages);
    // Zooms every canvas and keeps the point in the middle of the view there.
    void setZoomFactor(double zoom);
    // One canvas per further page of the document.
    void setupForMultitextDocument();
    QRectF topPageRect() const;
    // The zoom pop-up's slider values of items 0 to 13.
    static double zoomPopupSliderValue(qint64 item);
    void zoomPopupAction(qint64 item);

    // ---- View controls ----
    void updateLayerPopup();
    void layerPopupAction(qint64 item);
    void updateDpiPopup();
    void updateDPIPopupButtonImage();
    void dpiPopupAction(qint64 item);
    void hideGrid(QObject* sender);
    void toggleGridAbove(QObject* sender);
    void toggleGridBelow(QObject* sender);
    void snapToGrid(QObject* sender);
    void drawAlignmentGuides(QObject* sender);
    void toggleRulers(QObject* sender);
    void changeDisplayUnits();

    // The notice after a change of "Image Quality", as a sheet on the window.
    static void showImageResolutionChangeAlert(QWidget* window);

    // ---- Linked text flow (RBEditControllerTextFlow.cpp) ----
    // The first selected graphic joins the flow, or leaves it.
    void toggleTextFlow();
    // -1 unless exactly one text area is selected; then 1 in the flow, 0 not.
    qint64 multitextTypeOfSelectedObject() const;
    // The box of the selected page, with its copies on the matching pages.
    void insertInTextFlow(const RBGraphicRef& box);
    // Answers the plain box that replaced it on every matching page.
    RBGraphicRef removeFromTextFlow(const RBGraphicRef& box);
    qint64 numMultitextObjectsOnPage(qint64 page) const;
    void adjustMultitextIndexesGreaterThan(qint64 index, qint64 amount);
    void redrawMultitextObjectsGreaterThanIndex(qint64 index);
    // Every flow box gets a text view; a notification of another document is ignored.
    void startEditingMultitextObject(const platform::Notification* notification);
    RBTextView* createTextViewForTextGraphic(RBTextArea& box, RBGraphicView* view);
    void stopEditingMultitextObject(const platform::Notification* notification);

    // ---- Pages and matching pages (RBEditControllerPages.cpp) ----
    struct PageRange {
        qint64 first = 0;
        qint64 count = 0;
        friend bool operator==(const PageRange&, const PageRange&) = default;
    };
    void addPage();
    // Undoable as "Remove Page"; page 0 stays.
    void removePage();
    // Index 0 beeps and appends, -1 appends.
    void multitextInsertPageAtIndex(qint64 index, bool searchForMultitextObj);
    // -1 is the last page; registers no undo.
    void multitextRemovePageAtIndex(qint64 index);
    void disconnectOnePage();
    void reconnectOnePage();
    void disconnectPageRange();
    void reconnectPageRange();
    PageRange pageRangeForDisconnectIsValid(bool* valid) const;
    PageRange pageRangeForReconnectIsValid(bool* valid) const;
    void doDisconnectPageRange(PageRange range);
    void doReconnectPageRange(PageRange range);
    void updateGraphicsOnMatchingPages(const platform::Notification& notification);
    void insertGraphicOnMatchingPages(const platform::Notification& notification);
    void deleteGraphicOnMatchingPages(const platform::Notification& notification);

    // ---- New graphics and remembered style (RBEditControllerNewGraphics.cpp) ----
    // A new shape or line of the class (its archive name) in the remembered
    // style and size, at the editor's zoom; on no page yet. Null for an unknown class.
    RBGraphicRef createShapeOfClass(const QString& className, qint64 alternateShape) const;
    // The remembered size of a kind of shape; 0 by 0 for a class without one.
    QSizeF selectedSizeOfClass(const QString& className, qint64 alternateShape) const;
    // Notes the style and size of the one selected graphic of the selected canvas.
    void rememberStyleOfSelection();
    // Tag 1 a text box, any other a curved text box.
    void createTextBoxAction(qint64 tag);
    // Centred in the visible part of the page, in front on the selected layer.
    void insertNewTextBox(const std::shared_ptr<RBTextArea>& box);
    // At the centre of the visible page.
    void insertGraphic(const RBGraphicRef& graphic, bool originatedInShapesMatrix);
    void insertGraphics(const RBLayer& graphics, bool originatedInShapesMatrix);
    void insertImageAtPath(const QString& path);
    // "in", "cm" or "pt" for the units setting.
    static QString moveGraphicsUnitsLabel();
    // Shows the move-graphics sheet with the units of the setting.
    void moveGraphicsAction();
    // Closes the sheet; only the OK button (tag 1) moves the selection, by the
    // distance in the units of the setting.
    void moveGraphicsButtonAction(qint64 tag, double dx, double dy);

    // ---- Counter sheet (RBEditControllerCounters.cpp) ----
    // Opens the counter sheet on the document window for the counter field of
    // the rollover entry in the text graphic; the sheet is made on first use.
    void customizeCounterField(const QVariantMap& rolloverEntry, RBGraphic* textObject);
    RBCounterController* counterController() const { return _counterController.get(); }

    // ---- Backgrounds (RBEditControllerBackgrounds.cpp) ----
    // The controls of the background colour and picture sheets.
    enum class BackgroundControl { Close, ColorWell, DrawCheckbox, PrintCheckbox, ScalingPopup, TransparencySlider };
    // A vertical label's position as the placeholder sheet shows it, and back;
    // other values and horizontal labels pass unchanged.
    static qint64 sheetPositionForLabelPosition(qint64 position, bool vertical);
    static qint64 labelPositionForSheetPosition(qint64 position, bool vertical);
    // The sheets of the editor's interface file, made on first use.
    RBEditSheets* editSheets();
    // Shows the colour sheet with the document's colour and flags.
    void backgroundColorSheetAction();
    // One control of the colour sheet with its value (a colour or a flag);
    // the close button ends the sheet.
    void backgroundColorSettingsAction(BackgroundControl control, const QVariant& value);
    // Lets the user pick one picture file in an open panel shown as a sheet.
    void chooseBackgroundImageAction();
    // The end of the choice of a picture file (OK is 1); the picture sheet follows on the next turn.
    void openPanelDidEnd(qint64 returnCode, const QStringList& paths);
    // The selected picture, or its processed pixels as a new JPEG file, becomes
    // the background; false when there is none or the file cannot be written.
    bool useSelectedImageAsBackgroundAction(bool fromSender);
    void backgroundImageSheetAction();
    // The scaling pop-up's index, or the slider's value (1 - transparency);
    // the close button ends the sheet.
    void backgroundImageSettingsAction(BackgroundControl control, const QVariant& value);
    qint64 backgroundImageScalingShown() const { return _backgroundImageScaling; }
    double backgroundImageSliderShown() const { return _backgroundImageTransparencySlider; }
    qint64 backgroundImageSheetShownCount() const { return _backgroundImageSheetShown; }
    void clearBackgroundImageAction();
    void clearBackgroundPlaceholderAction();
    // The document's placeholder as the placeholder settings sheet shows it.
    RBPlaceholderStyle backgroundPlaceholderForSheet() const;
    // The end of the placeholder settings sheet with what it shows.
    void placeholderSheetDidDismiss(const RBPlaceholderStyle& sheet, bool save);
    // Opens the placeholder settings sheet for the background, filled from the
    // document's placeholder; the inspector is set aside until it ends.
    void defineBackgroundPlaceholderAction();
    void placeholderSheet(RBPlaceholderSettings* sheet, bool didDismissWithSave) override;
    RBPlaceholderSettings* placeholderSettingsSheet() const { return _placeholderSheet.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Life.
    void awakeFromNib();
    void buildMainView();
    void registerActions();
    RBGraphicView* makeGraphicView(const QRectF& frame, qint64 page);
    void makeFirstResponder(QWidget* widget);
    void invalidateSelectedCursorRects();

    // Notifications.
    void registerNotifications();
    bool isSameDocument(const platform::Notification& notification) const;
    bool isOwnCanvas(const void* object) const;
    void graphicSelectionChanged(const platform::Notification& notification);
    void mouseDownInGraphicView(const platform::Notification& notification);
    void updateHUD(const platform::Notification& notification);
    void updateUtilityWindowsForSelection();
    void placeholderDoubleClicked(const platform::Notification& notification);

    // Inspectors and text editing.
    void updateInspectorsFromSelectedView();
    void startEditingText(const platform::Notification* notification);
    void stopEditingText(const platform::Notification& notification);
    void stopEditingTextDuringDrag(const platform::Notification* notification);
    void updateTextControlsForSelection();
    void stopObservingTextEditor();
    void forgetInspectorCanvases();

    // Drawers.
    void putAwayOpenDrawer();
    static QString drawerWidthKey(qint64 index);

    // Layout.
    double roomWidth() const;
    double roomHeight() const;
    // The pages shown, one canvas each, and the height they need at the zoom.
    qint64 pageCount() const;
    double contentHeight(int pageHeight, double zoom) const;
    void scrollPageViewTo(const QPointF& point);
    QRectF visibleRect() const;
    static void setZoomOfGraphics(RBGraphicView* view, double zoom);
    void setRulersZoomFactor(double zoom);

    // Text flow and pages.
    qint64 indexOfGraphic(const RBGraphicRef& graphic, qint64 layer, qint64 page) const;
    // A copy for this document at the editor's zoom.
    RBGraphicRef copyOfGraphicForDocument(const RBGraphic& original) const;
    // The action name from "UndoStrings" on the document's undo manager.
    void nameUndoAction(const QString& name);
    void placeLastContainerAtIndex(qint64 index);
    struct RemovedPage {
        qint64 index = 0;
        RBPage layers;
        QList<qint64> parents;
    };
    void restorePage(const RemovedPage& removed);
    RBGraphicView* insertCanvasForPage(qint64 page);
    void layOutCanvases();
    void selectCanvasWithoutUndo(qint64 page);
    PageRange selectedPageRange(bool wholeRun, bool* valid) const;
    void updatePageColor();
    void removeBackgroundPlaceholderForPicture();
    bool hasFlowTextView(const RBTextArea& box) const;
    void freeFlowTextView(const RBTextArea& box);

    // View controls.
    void selectCurrentDpiItem();
    static void imageResolutionChangeAlertDidEnd(bool suppress);

    // The style of the last single selected line and shape, and the last
    // size of every kind of shape; one editor's, not stored.
    struct RememberedStyle {
        RememberedStyle();
        double lineStrokeWidth = 1.0;
        platform::ColorRef lineStrokeColor;
        qint64 shapeFillType = 0;
        double shapeStrokeWidth = 1.0;
        platform::ColorRef shapeStrokeColor;
        platform::ColorRef shapeFillColor;
        platform::ColorRef shapeFillColor1;
        bool shapeStrokeOn = true;
        QList<QSizeF> sizes;
    };
    RememberedStyle _style;
    // What the background picture sheet shows.
    qint64 _backgroundImageScaling = 0;
    double _backgroundImageTransparencySlider = 0;
    qint64 _backgroundImageSheetShown = 0;

    std::unique_ptr<RBCounterController> _counterController;
    std::unique_ptr<RBEditSheets> _editSheets;
    // The background placeholder sheet and the inspector set aside while it is up.
    std::unique_ptr<RBPlaceholderSettings> _placeholderSheet;
    RBInspectorSetAside _origInspector;

    std::unique_ptr<QWidget> _mainView;
    QPointer<QWidget> _mainViewGuard;
    RBZoomScrollView* _scrollView = nullptr;
    RBPageView* _pageView = nullptr;
    RBGraphicView* _graphicView = nullptr;
    std::array<std::unique_ptr<RBEditorDrawer>, 4> _drawers;

    double _savedZoomSliderVal = 6.0;
    QPointer<RBGraphicView> _savedSelectedGraphicView;
    QList<RBGraphicRef> _savedGraphicSelection;
    QPointer<QWidget> _savedFirstResponder;
    QRectF _savedVisibleRect { 0, 0, -1.0, 0 };

    RBEditorHost* _windowController = nullptr;
    // The zoom the canvases are sized and their graphics cached for.
    double _canvasZoomFactor = 1.0;
    QList<RBGraphicView*> _graphicViews;
    RBGraphicView* _selectedGraphicView = nullptr;
    bool _needsUpdate = false;
    bool _textMode = false;
    qint64 _openDrawerIndex = -1;
    bool _observesDocument = false;
    // Follows the selection of the in-place text view being edited.
    platform::ScopedObserver _textEditorObserver;
    // The text views of the flow while it is edited, and their selections.
    QList<QPointer<RBTextView>> _flowTextViews;
    platform::ScopedObserver _flowTextObserver;
};
