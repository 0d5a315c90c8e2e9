// The Smart Inspector: a floating panel that follows the selection of one
// canvas, classifies it, offers the fitting tool panels in its tools pop-up,
// in a pull-down for the canvas's contextual menu and in the application's
// tools menu, shows one panel at a time, collapses to a badge and, in its
// stand-alone mode, stays pinned where the user put it.
#pragma once

#include "labelora/inspector/RBInspectedCanvas.h"

#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class HUDArrangePanel;
class HUDBarcodePanel;
class HUDContactFieldPanel;
class HUDCropPanel;
class HUDCurvedTextPanel;
class HUDFontPanel;
class HUDFontPreviewPanel;
class HUDGradientPanel;
class HUDGroupPanel;
class HUDImageAdjustPanel;
class HUDImageEffectsPanel;
class HUDImageMaskPanel;
class HUDLineColorPanel;
class HUDModifiedShapePanel;
class HUDPlaceholderPanel;
class HUDPopUpButton;
class HUDRotateFlipPanel;
class HUDShadowPanel;
class HUDShapeColorPanel;
class HUDSizePanel;
class HUDTransparencyPanel;
class HUDTypographyPanel;
class HUDWindow;
class QAction;
class QKeyEvent;
class QWidget;
class RBImageButton;

namespace platform {
class Font;
class PopUpButton;
class TextView;
class UndoManager;
} // namespace platform

extern const QString RBInspectorShowGroupHUDWindowKey; // "Show Group HUD Window"
extern const QString RBInspectorWindowGapKey; // "Smart Inspector Window Gap"
extern const QString RBStandaloneInspectorLocationKey; // "Standalone Inspector Location"

class HUDWindowController {
public:
    enum Mode : qint64 { ContextualMode = 0, OnDemandMode = 1, StandaloneMode = 2 };

    // Tool tags: 0 nothing shown yet, 1 collapsed, 2 to 23 a panel.
    static constexpr qint64 NoToolTag = 0;
    static constexpr qint64 CollapsedToolTag = 1;
    static constexpr qint64 DimensionsToolTag = 2;
    static constexpr qint64 RotationToolTag = 4;
    static constexpr qint64 TransparencyToolTag = 5;
    static constexpr qint64 ShadowToolTag = 6;
    static constexpr qint64 ImageMaskToolTag = 7;
    static constexpr qint64 ImageAdjustToolTag = 8;
    static constexpr qint64 EffectsToolTag = 9;
    static constexpr qint64 FontToolTag = 10;
    static constexpr qint64 ShapeColorToolTag = 11;
    static constexpr qint64 LineColorToolTag = 12;
    static constexpr qint64 GradientToolTag = 13;
    static constexpr qint64 BarcodeToolTag = 14;
    static constexpr qint64 ArrangeToolTag = 15;
    static constexpr qint64 TypographyToolTag = 16;
    static constexpr qint64 ContactFieldsToolTag = 17;
    static constexpr qint64 ModifiedShapeToolTag = 18;
    static constexpr qint64 CropToolTag = 19;
    static constexpr qint64 GroupToolTag = 20;
    static constexpr qint64 PlaceholderToolTag = 21;
    static constexpr qint64 CurvedTextToolTag = 22;
    static constexpr qint64 FontPreviewToolTag = 23;
    // The mask effect's item in the effects panel.
    static constexpr qint64 MaskEffectTag = 34;
    // Menu items of this tag are disabled.
    static constexpr qint64 DisabledItemTag = 9999;

    // Selection types.
    static constexpr qint64 NoSelection = 0;
    static constexpr qint64 ImageSelection = 1;
    static constexpr qint64 TextBoxSelection = 2;
    static constexpr qint64 LineSelection = 3;
    static constexpr qint64 BarcodeSelection = 4;
    static constexpr qint64 MixedSelection = 7;
    static constexpr qint64 MixedShapesSelection = 8;
    static constexpr qint64 ShapeSelection = 9;
    static constexpr qint64 PolygonsSelection = 10;

    // Sizes of the window: the title bar above a panel, and the badge.
    static constexpr double titleBarHeight = 20;
    static constexpr double collapsedWidth = 40;
    static constexpr double collapsedHeight = 19;
    // Typed values apply this long after the last key.
    static constexpr int typingDelayMilliseconds = 500;
    // A contextual or on-demand inspector collapses this long after it loads.
    static constexpr int initialCollapseMilliseconds = 500;

    // A contextual inspector loads its window when first shown, the others at once.
    explicit HUDWindowController(qint64 mode = ContextualMode);
    virtual ~HUDWindowController();
    HUDWindowController(const HUDWindowController&) = delete;
    HUDWindowController& operator=(const HUDWindowController&) = delete;

    // ---- Creation and configuration ----
    qint64 inspectorMode() const { return _inspectorMode; }
    void setInspectorMode(qint64 mode);
    // Shows the tag's panel, disabled until a selection arrives, at the screen origin.
    void setStandaloneToolTag(qint64 tag, const QPointF& windowOrigin);
    // The application's tools menu, which the inspector fills; its items run the action.
    void setToolsMenu(QMenu* menu, std::function<void(QAction* item)> action);
    QMenu* toolsMenu() const { return _toolsMenu; }
    // Told when the title button closes a stand-alone inspector, which is then
    // off the list of stand-alone inspectors; the owner lets it go.
    void setCloseHandler(std::function<void(HUDWindowController*)> handler) { _closeHandler = std::move(handler); }
    qint64 toolTag() const { return _currToolsTag; }
    virtual qint64 selectedToolsTag() const { return _currToolsTag; }
    // The inspector's window, loaded on first use.
    HUDWindow* hudWindow();
    // The window when loaded, else null.
    virtual QWidget* window() const;
    bool isWindowVisible() const;

    // ---- Following the canvas ----
    void setSelectedGraphicView(RBInspectedCanvas* view);
    RBInspectedCanvas* selectedGraphicView() const;
    RBInspectedCanvas* graphicView() const { return selectedGraphicView(); }
    virtual void updateFromGraphicView(RBInspectedCanvas* view);
    virtual void updateSelectedTools();
    void rebuildToolMenus();
    // Rebuilds the menus and answers the pull-down's menu for the canvas's contextual menu.
    QMenu* contextualMenuForView(RBInspectedCanvas* view);
    void selectToolsWithTag(qint64 tag);
    // The user chose a tool: the item, or the tools pop-up's selected item for null.
    void toolsPopupAction(QAction* item);
    void forceOpen();
    virtual void resetAndHide();
    void graphicSelectionWillChange();
    void forceSelectModifiedShapeTools(bool force) { _forceSelectModifiedShapeTools = force; }
    void forceSelectMaskTools(bool force) { _forceSelectMaskTools = force; }
    void forceSelectGroupTools(bool force) { _forceSelectGroupTools = force; }

    const QList<RBGraphicRef>& selectedGraphics() const { return _selectedGraphics; }
    qint64 selectedGraphicType() const { return _selectedGraphicType; }
    bool selectedGraphicIsCrop() const { return _selectedGraphicIsCrop; }
    // The type of a selection, and whether it is one image-filled text box or shape.
    static qint64 selectionTypeOfGraphics(const QList<RBGraphicRef>& graphics);
    static bool selectionIsCrop(const QList<RBGraphicRef>& graphics, qint64 type);
    // The preferred tool of the selection type; 0 for none.
    qint64 preferredToolsTag() const;

    // ---- Text editing ----
    virtual void addTextView(platform::TextView* view);
    virtual void clearTextViews();
    const QList<platform::TextView*>& textViews() const { return _textViewArray; }

    // ---- Keys, menus and undo ----
    platform::UndoManager* windowWillReturnUndoManager() const;
    // Names the open undo step with the text of the key in table "UndoStrings";
    // with no step open, an earlier step keeps its name.
    void setUndoActionName(const QString& key) const;
    // Keys that no field took: Undo and Redo act on the design, Return commits
    // a crop, the rest go to the canvas.
    bool keyDown(QKeyEvent* event);
    void insertNewline();
    static bool validateMenuItem(const QAction* item);
    void showHelp();

    // ---- Typed fields ----
    // The field's text changes restart the typing timer, whose firing runs the action.
    void registerTextField(QLineEdit* field, std::function<void()> action);
    void controlTextDidChange(QLineEdit* field);
    void textTimerFired();
    bool textChangeInvokedByTimer() const { return _textChangeInvokedByTimer; }
    bool typingTimerPending() const { return _textFieldTimer.isActive(); }
    static QString stripTrailingZerosFromString(const QString& text);

    void enableControlsInView(QWidget* view, bool enable);

    // ---- Placement and collapse ----
    virtual void centerWindowUnderSelectedGraphics();
    QRectF constrainedWindowRect(const QRectF& rect) const;
    // The title button: closes a stand-alone inspector, else collapses; animated
    // when the user asked.
    void collapseButtonAction(bool animate);
    void processDoubleClickInView();
    void setFreezeWindow(bool freeze) { _freezeWindow = freeze; }

    // ---- The parts of the window ----
    HUDPopUpButton* toolsPopup() const { return _toolsPopup; }
    platform::PopUpButton* toolsPulldown() const { return _toolsPulldown; }
    RBImageButton* closeHUDButton() const { return _closeHUDButton; }
    QWidget* titleBarView() const { return _titleBarView; }
    QWidget* collapsedView() const { return _collapsedView; }
    QWidget* currentTools() const { return _currTools; }
    // The panel of the tag, null for tags without one.
    QWidget* panelForTag(qint64 tag) const;

    // ---- Panel updates (the panels fill them in) ----
    // Shape colour, line, transparency, shadow, gradient, size and rotation.
    void updateSizeTools();
    virtual void updateRotateFlipTools();
    void updateTransparencyTools();
    void updateShadowTools();
    void updateShapeColorTools();
    void updateLineColorTools();
    void updateGradientTools();
    // The panels, once the window is loaded.
    HUDSizePanel* sizePanel() const { return _sizePanel; }
    HUDRotateFlipPanel* rotateFlipPanel() const { return _rotateFlipPanel; }
    HUDShapeColorPanel* shapeColorPanel() const { return _shapeColorPanel; }
    HUDLineColorPanel* lineColorPanel() const { return _lineColorPanel; }
    HUDTransparencyPanel* transparencyPanel() const { return _transparencyPanel; }
    HUDShadowPanel* shadowPanel() const { return _shadowPanel; }
    HUDGradientPanel* gradientPanel() const { return _gradientPanel; }

    // Fonts, typography, contact fields and curved text.
    virtual void updateFontTools();
    virtual void updateTypographyTools();
    void updateContactFieldTools();
    void updateCurvedTextTools();
    virtual void updateFontPreviewTools();
    void updateTextAlignmentButtons();
    void reloadFontPreviewString(bool reload) { _reloadFontPreviewString = reload; }
    bool reloadsFontPreviewString() const { return _reloadFontPreviewString; }
    QString faceNameForFont(const platform::Font& font) const;
    // The panels, made with the window.
    HUDFontPanel* fontPanel() const { return _fontPanel; }
    HUDFontPreviewPanel* fontPreviewPanel() const { return _fontPreviewPanel; }
    HUDTypographyPanel* typographyPanel() const { return _typographyPanel; }
    HUDContactFieldPanel* contactFieldPanel() const { return _contactFieldPanel; }
    HUDCurvedTextPanel* curvedTextPanel() const { return _curvedTextPanel; }

    // Image adjustments, effects, masks, arrangement, groups, placeholders,
    // barcodes and modified shapes.
    void updateImageMaskTools();
    void updateImageAdjustTools();
    void updateImageEffectsTools();
    void updateBarcodeTools();
    void updateArrangeTools();
    void updateModifiedShapeTools();
    void updateGroupTools();
    void updatePlaceholderTools();
    // Chooses the item in the effect pop-up (null: the mask effect's) and applies it.
    void imageEffectsToolsAction(QAction* effect);
    // Ends the perspective editing that the size tools start.
    void stopAdjustingPerspective();
    bool adjustingPerspective() const;
    // Shows the chosen effect's location handles while the effects panel is shown, else hides them.
    void initializeEffectLocationInGraphic();
    // The effect chosen last was only added for display; the next choice removes it.
    bool removeEffectWhenSwitching() const { return _removeEffectWhenSwitching; }
    void setRemoveEffectWhenSwitching(bool remove) { _removeEffectWhenSwitching = remove; }
    // The panels, once the window is loaded.
    HUDImageAdjustPanel* imageAdjustPanel() const { return _imageAdjustPanel; }
    HUDImageEffectsPanel* imageEffectsPanel() const { return _imageEffectsPanel; }
    HUDImageMaskPanel* imageMaskPanel() const { return _imageMaskPanel; }
    HUDArrangePanel* arrangePanel() const { return _arrangePanel; }
    HUDBarcodePanel* barcodePanel() const { return _barcodePanel; }
    HUDModifiedShapePanel* modifiedShapePanel() const { return _modifiedShapePanel; }
    HUDGroupPanel* groupPanel() const { return _groupPanel; }
    HUDPlaceholderPanel* placeholderPanel() const { return _placeholderPanel; }

    // Cropping.
    // Called by the canvas as a crop starts, with or without the ratio tools,
    // and as it ends; an inspector collapsed before the crop collapses again.
    void forceSelectCropTools(bool force, bool showConstrainTools = false);
    bool forcesCropTools() const { return _forceSelectCropTools; }
    bool showsCropConstrainTools() const { return _showCropConstrainTools; }
    void updateCropTools();
    // The crop panel's controls, made with the window.
    HUDCropPanel* cropPanel() const { return _cropPanel.get(); }

private:
    void loadWindow();
    void windowDidLoad();
    void makePanels();
    void setTitleButtonImages();
    QString toolTitle(qint64 tag, const QString& suffix) const;
    QList<qint64> toolListForSelection() const;
    bool cropItemApplies() const;
    void rememberPreferredTool(qint64 tag);
    void fillToolsMenuWithNoSelection();
    QRectF panelFrameForTag(qint64 tag, QWidget* panel) const;
    void setWindowFrame(const QRectF& frame, bool animate);
    RBInspectedCanvas* liveCanvas() const;

    // The window's views.
    HUDWindow* _window = nullptr;
    QWidget* _mainView = nullptr;
    HUDPopUpButton* _toolsPopup = nullptr;
    platform::PopUpButton* _toolsPulldown = nullptr;
    QWidget* _collapsedView = nullptr;
    QWidget* _titleBarView = nullptr;
    RBImageButton* _closeHUDButton = nullptr;
    // Shape colour, line, transparency, shadow, gradient, size and rotation panels.
    QWidget* _sizeTools = nullptr;
    QWidget* _rotateFlipTools = nullptr;
    QWidget* _shapeColorTools = nullptr;
    QWidget* _lineColorTools = nullptr;
    QWidget* _transparencyTools = nullptr;
    QWidget* _shadowTools = nullptr;
    QWidget* _gradientTools = nullptr;
    // Each panel's controls and logic, owned by its view.
    void makeShapeAndGeometryPanels();
    HUDSizePanel* _sizePanel = nullptr;
    HUDRotateFlipPanel* _rotateFlipPanel = nullptr;
    HUDShapeColorPanel* _shapeColorPanel = nullptr;
    HUDLineColorPanel* _lineColorPanel = nullptr;
    HUDTransparencyPanel* _transparencyPanel = nullptr;
    HUDShadowPanel* _shadowPanel = nullptr;
    HUDGradientPanel* _gradientPanel = nullptr;

    // Font, typography, contact field and curved text panels.
    QWidget* _fontTools = nullptr;
    QWidget* _typographyTools = nullptr;
    QWidget* _contactFieldTools = nullptr;
    QWidget* _curvedTextTools = nullptr;
    QWidget* _fontPreviewTools = nullptr;
    QList<platform::TextView*> _textViewArray;
    HUDFontPanel* _fontPanel = nullptr;
    HUDFontPreviewPanel* _fontPreviewPanel = nullptr;
    HUDTypographyPanel* _typographyPanel = nullptr;
    HUDContactFieldPanel* _contactFieldPanel = nullptr;
    HUDCurvedTextPanel* _curvedTextPanel = nullptr;

    // Image, mask, arrange, group, placeholder, barcode and modified-shape panels.
    QWidget* _imageAdjustTools = nullptr;
    QWidget* _imageEffectsTools = nullptr;
    QWidget* _imageMaskTools = nullptr;
    QWidget* _arrangeTools = nullptr;
    QWidget* _barcodeTools = nullptr;
    QWidget* _modifiedShapeTools = nullptr;
    QWidget* _groupTools = nullptr;
    QWidget* _placeholderTools = nullptr;
    HUDImageAdjustPanel* _imageAdjustPanel = nullptr;
    HUDImageEffectsPanel* _imageEffectsPanel = nullptr;
    HUDImageMaskPanel* _imageMaskPanel = nullptr;
    HUDArrangePanel* _arrangePanel = nullptr;
    HUDBarcodePanel* _barcodePanel = nullptr;
    HUDModifiedShapePanel* _modifiedShapePanel = nullptr;
    HUDGroupPanel* _groupPanel = nullptr;
    HUDPlaceholderPanel* _placeholderPanel = nullptr;
    bool _removeEffectWhenSwitching = false;
    void makeImageAndArrangePanels();

    // The crop panel.
    QWidget* _cropTools = nullptr;
    std::unique_ptr<HUDCropPanel> _cropPanel;

    // Which panel the selection forces.
    bool _forceSelectModifiedShapeTools = false;
    bool _forceSelectMaskTools = false;
    bool _forceSelectCropTools = false;
    bool _showCropConstrainTools = false;
    bool _forceSelectGroupTools = false;

    // The controller's own state.
    qint64 _inspectorMode;
    // The canvas, guarded: a canvas that goes away leaves none.
    RBInspectedCanvas* _selectedGraphicView = nullptr;
    QPointer<QWidget> _selectedGraphicWidget;
    QList<RBGraphicRef> _selectedGraphics;
    qint64 _selectedGraphicType = NoSelection;
    bool _selectedGraphicIsCrop = false;
    QWidget* _currTools = nullptr;
    qint64 _currToolsTag = NoToolTag;
    qint64 _preForceToolsTag = NoToolTag;
    QPointer<QMenu> _toolsMenu;
    std::function<void(QAction*)> _toolsMenuAction;
    qint64 _preferredImageToolsTag = DimensionsToolTag;
    qint64 _preferredTextToolsTag = FontToolTag;
    qint64 _preferredTextCropToolsTag = FontToolTag;
    qint64 _preferredShapeToolsTag = ShapeColorToolTag;
    qint64 _preferredShapeCropToolsTag = DimensionsToolTag;
    qint64 _preferredLineToolsTag = LineColorToolTag;
    qint64 _preferredBarcodeToolsTag = DimensionsToolTag;
    qint64 _preferredMixedToolsTag = DimensionsToolTag;
    // The contextual inspector saw an empty selection since it last showed a panel.
    bool _selectionWasEmpty = false;
    QString _origField1Str;
    QString _origField2Str;
    QString _origField3Str;
    QString _origField4Str;
    double _origFloatValue = 0;
    // A member, so a pending typing timer dies with its inspector.
    QTimer _textFieldTimer;
    QPointer<QLineEdit> _timerField;
    QList<QPair<QPointer<QLineEdit>, std::function<void()>>> _textFieldActions;
    bool _textChangeInvokedByTimer = false;
    bool _freezeWindow = false;
    bool _reloadFontPreviewString = false;
    QTimer _initialCollapseTimer;
    std::function<void(HUDWindowController*)> _closeHandler;
};

// The Smart Inspector, or null; and the stand-alone inspectors in the order
// they were opened. Neither owns them.
extern HUDWindowController* RBSmartInspectorController;
extern QList<HUDWindowController*> RBStandaloneInspectors;

// Every inspector: the Smart Inspector first, then each stand-alone one.
QList<HUDWindowController*> RBAllInspectors();
