// The window controller of one design document: it makes the document
// window, switches it between preview and design mode with their
// controllers, builds the toolbar of each mode, carries out and validates the
// window's commands, lays the window out and zooms it.
#pragma once

#include "labelora/canvas/RBEditorHost.h"
#include "labelora/inspector/RBSearchField.h"
#include "labelora/output/RBContactServer.h"
#include "labelora/output/RBCreateController.h"
#include "labelora/output/RBOutputSheetHost.h"
#include "labelora/output/RBPrintedPagesExport.h"
#include "labelora/shell/RBLayoutSetup.h"
#include "labelora/shell/RBLayoutSheetDelegate.h"
#include "labelora/shell/RBMainWindow.h"
#include "platform/appkit/Responder.h"
#include "platform/appkit/SplitView.h"
#include "platform/appkit/Toolbar.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Image.h"

#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

class QAbstractItemView;
class QLabel;
class QWidget;
class RBDocument;
class RBEditController;
class RBGraphic;
class RBLayoutSheetController;
class RBContactTableModel;
class RBPrintOnlineController;
class RBPrinterCalibrationSession;
class RBTextArea;
class RBWindowSplitLayout;

class RBWindowController : public RBContactServer,
                           public RBEditorHost,
                           public RBCreateController::WindowController,
                           public platform::Responder,
                           public platform::ToolbarDelegate,
                           public RBMainWindow::Delegate,
                           public RBLayoutSheetDelegate,
                           public RBLayoutSetup::Host,
                           public RBOutputSheetHost {
public:
    // Mode before the window has loaded.
    static constexpr qint64 NoMode = 0;

    // init: the window, the observers and the starting values.
    RBWindowController();
    // dealloc: the editor and the preview controller go with the controller.
    ~RBWindowController() override;
    RBWindowController(const RBWindowController&) = delete;
    RBWindowController& operator=(const RBWindowController&) = delete;

    // The design document shown (the platform's document, as a design).
    RBDocument* document() const override;
    RBMainWindow* mainWindow() const { return _window.get(); }

    // ---- Life cycle and modes ----

    // The load sequence; the document adds the controller first.
    void windowDidLoad();
    bool windowIsLoaded() const { return _windowIsLoaded; }
    void setMode(qint64 mode, bool closingWindow);
    qint64 mode() const override { return _mode; }
    void switchToDesignMode() override;
    void switchToViewMode();
    void setupForDocument() override;

    // ---- platform::WindowController ----

    QWidget* window() const override;
    void showWindow() override;
    void close() override;
    void setDocumentEdited(bool edited) override;

    // ---- Window delegate ----

    void windowDidBecomeMain();
    void windowDidResignMain();
    void windowDidBecomeKey() override;
    void windowDidResignKey() override;
    bool windowShouldClose() override;
    // An edited design brings its window forward and asks whether to save it:
    // Save (and a save that went through) or Don't Save answer true, Cancel
    // false. A window the user closed already is not asked again.
    bool shouldCloseDocument();
    // The title shown in place of the design's name until it has a file.
    void setWindowTitleOverride(const QString& title);
    // The design's name with the place of the edited mark.
    void synchronizeWindowTitle();
    // The chain the menus send along: in design mode the selected canvas, its editor, then this.
    platform::Responder* firstResponder();
    void windowWillClose() override;
    void windowDidMove() override;
    void contentViewDidResize() override;
    // The editor's view fills the design area, as the preview fills its own.
    void designViewDidResize() override;
    void previewViewDidChangeFrame() override;
    void flagsChanged(bool shiftKeyDown) override;
    // Observer of the canvas selection: the toolbar revalidates in design mode.
    void graphicSelectionChanged(const platform::Notification& notification);
    void processFlagsChanged(bool shiftKeyDown);

    // ---- Services for the editor, the preview and the document ----

    bool textMode() const override;
    // A canvas page's background colour, label underlay, background picture
    // (and a placeholder's prompt) and layout decorations, drawn as the
    // preview draws them.
    void drawBackgroundColor(const QRectF& pageRect) override
    {
        RBContactServer::drawBackgroundColor(pageRect);
    }
    void drawUnderlay(const QRectF& dirtyRect, const QRectF& pageRect) override
    {
        RBContactServer::drawUnderlay(dirtyRect, pageRect);
    }
    void drawBackgroundImage(const QRectF& dirtyRect, const QRectF& pageRect) override
    {
        RBContactServer::drawBackgroundImage(dirtyRect, pageRect);
    }
    void drawOverlay(const QRectF& dirtyRect, const QRectF& pageRect, bool printing) override
    {
        RBContactServer::drawOverlay(dirtyRect, pageRect, printing);
    }
    // Labels of type 5 or 6 not made for a label printer.
    bool isEnvelope() const override;
    bool drawsPostalRegions() const override;
    void deselectAll() override;
    void refreshWindow() override;
    void invalidateGraphic(const RBGraphic* graphic, qint64 page) override;
    QSizeF documentSize() const;
    // The view that hosts the design drawers.
    QWidget* drawerSuperview() const override;
    bool layerAtIndexIsVisible(qint64 index) const;
    void customizeCounterField(const QVariantMap& rolloverEntry, RBGraphic* textObject) override;
    // The canvas's merge-field menus take their texts from the contact server.
    QString dateStringForDate(const QDateTime& date, qint64 formatIndex) const override
    {
        return RBContactServer::dateStringForDate(date, formatIndex);
    }
    QString timeStringForDate(const QDateTime& date, qint64 formatIndex) const override
    {
        return RBContactServer::timeStringForDate(date, formatIndex);
    }
    QString phoneFormatStringAtIndex(qint64 index) const override
    {
        return RBContactServer::phoneFormatStringAtIndex(index);
    }
    platform::AttributedString preformattedAddressStringForFieldStr(
        const QString& name, bool isMyField) const override
    {
        return RBContactServer::preformattedAddressStringForFieldStr(name, isMyField);
    }
    void importVellumark(const QString& path, qint64 currentIndex, qint64 numFiles);
    // Whether kits handed over reach the kit browser of the graphics drawer:
    // only once the window has shown the design editor.
    bool canImportVellumarks() const { return _editController != nullptr; }
    void multitextAddPage() override;
    void multitextRemovePageAtIndex(qint64 page) override;
    void setTextOverflow(bool overflow) override;
    void setTextUnderflow(bool underflow) override;
    void shouldAddQUOMLabelControls(bool add) override { _shouldAddQUOMLabelControls = add; }
    bool shouldAddQUOMLabelControls() const { return _shouldAddQUOMLabelControls; }
    // The image fitted into the maximum size, keeping its proportions.
    static QImage scaleImage(const QImage& image, double maxWidth, double maxHeight);
    // Picture data fitted into the box in points: quality 1 affine, 2 Lanczos,
    // 0 and above 2 scaleImage; negative qualities and bad data give null.
    static platform::ImageRef scaleImageFromData(
        const QByteArray& data, double maxWidth, double maxHeight, qint64 quality);
    // Sets the stored paper maker and card stock descriptions and shows them.
    void updateDescriptionText() override;

    // The identity under which the search field posts.
    const void* searchField() const override { return _searchField.data(); }

    // The mode controllers; null until the first switch to their mode.
    RBEditController* editController() const { return _editController.get(); }
    RBCreateController* createController() const { return _createController.get(); }

    // ---- Zoom ----

    double zoomFactor() const override { return _zoomFactor; }
    void setZoomFactor(double factor) { _zoomFactor = factor; }
    static double presetZoomFactorForIndex(qint64 index);
    // The slider's action.
    void zoomAction();
    void zoomIn();
    void zoomOut();
    void zoomToActualSize() override;
    double zoomSliderValue() const;
    void setZoomSliderValue(double value) override;
    void zoomToFit();

    // ---- Layout and drawers ----

    void openDesignDrawer(bool open) override;
    bool designDrawerIsOpen() const;
    void updateDrawerWidth(qint64 drawerIndex) override;
    void openGraphicsDrawer();
    void toggleGraphicsDrawer();
    void toggleContactInfoDrawer();
    void toggleFavoritesDrawer();
    void toggleTextDrawer();
    void updateDrawerToolbarIcons();
    void updateDrawerTabPositions();
    void updateButtonBarPosition();
    void updateDescriptionTextFields();
    void truncateStringInField(QLabel* field, const QString& text) const;
    RBWindowSplitLayout& layout() const { return *_layout; }

    // ---- Toolbar ----

    void setupToolbars();
    platform::Toolbar* toolbar() const { return _toolbar.get(); }
    QStringList toolbarAllowedItemIdentifiers(platform::Toolbar* toolbar) override;
    QStringList toolbarUnofferedItemIdentifiers(platform::Toolbar* toolbar) override;
    QStringList toolbarDefaultItemIdentifiers(platform::Toolbar* toolbar) override;
    std::unique_ptr<platform::ToolbarItem> itemForItemIdentifier(
        platform::Toolbar* toolbar, const QString& identifier, bool willBeInserted) override;

    // ---- Validation ----

    // Toolbar items (those with an identifier), then menu items.
    bool validateUserInterfaceItem(platform::ValidatedItem& item) override;
    bool validateToolbarItem(platform::ValidatedItem& item);
    bool validateMenuItem(platform::ValidatedItem& item);

    // ---- Commands ----

    void lockTextAction(QObject* sender);
    bool textIsLocked() const override { return _textIsLocked; }
    QWidget* sheetParentWindow() const override { return _window.get(); }
    void initializePageSetup() override;
    void openInsertMenuAlert();
    void clearImportText();
    void importText(qint64 separatorTag);
    bool bezierMode() const override { return _bezierMode; }
    void setBezierMode(bool on) override;
    // The editor's background picture sheet.
    void backgroundImageSheetAction() override;
    // Scheduled for a new document (no sender); opens the new-design wizard on the window.
    void openLayoutSheet(QObject* sender);
    RBLayoutSheetController* layoutSheetController() const { return _layoutSheetController.get(); }

    // ---- Text import, calibration, online printing, export ----

    // Pictures from files into the selected canvas, each where it places new ones.
    void importAction();
    void importPanelDidEnd(const QStringList& paths);
    void openTextPanelDidEnd(const QStringList& paths, QChar separator);
    void openPrinterCalibrationSheet();
    RBPrinterCalibrationSession& calibrationSession();
    void printOnline();
    RBPrintOnlineController* printOnlineController() const { return _printOnlineController.get(); }
    void printOneCopy();
    void printOpDidRun() override;
    QWidget* sheetWindow() const override;
    void savePrinterCalibration() override;
    void cancelPrinterCalibration() override;
    void printCalibrationSheet(qint64 printerIndex) override;
    void doneOnlinePrinting() override;
    // The export panel: the design area or the printed pages as PDF, TIFF, JPEG or PNG.
    void exportAction() override;
    // Writes the export; a failure shows its error and leaves no file.
    bool exportPanelDidEnd(const RBExportChoice& choice, qint64 sizeColumn, const QString& path);
    // The desktop's vCard application, else the address-book folder.
    void launchAddressBookAction();

    // ---- Contact tables ----

    // Gives the tables their models and reads the address book.
    void bindContactTables();
    // 0 11 points, 1 13 points, else 14 points.
    void setTableFontSize(qint64 size);
    void handleSortOrderChange();
    // In preview mode the sheet and the page count follow the selected contacts at once.
    void refreshPreviewForRecords() override;

    // ---- Layout set-up, for the wizard ----

    QWidget* layoutSheetParentWindow() override { return _window.get(); }
    RBDocument* layoutSheetDocument() override { return document(); }
    qint64 chooseLayout(
        const QString& path, const std::optional<QVariantMap>& layoutDict, bool createUntitledFile) override;
    void chooseBlankLayout(const QVariantMap& layout, bool includesLabelType, qint64 projectType,
        bool isVertical, bool isNewDocument) override;
    void removeLayoutSheetController() override;
    std::shared_ptr<RBTextArea> textObjForPreformattedFieldStr(const QString& fieldStr) override;
    void setZoomToFitOnModeChange(bool zoom) override { _zoomToFitOnModeChange = zoom; }
    void templateDidLoad(bool createUntitledFile) override;

    // ---- Sheets the document asks for ----

    void beginAlertSheet(
        const RBDocumentAlert& alert, std::function<void(qint64 returnCode)> didEnd) override;

    // Process-wide count of preview toolbars made so far.
    static qint64 previewToolbarCount();

    // Replaces the wizard (for tests); told whether it is for a new document.
    using LayoutSheetOpener = std::function<void(RBWindowController& controller, bool newDocument)>;
    static void setLayoutSheetOpener(LayoutSheetOpener opener);

private:
    friend class RBWindowSplitLayout;

    // The tag of the menu or toolbar item that sent an action; 0 without one.
    static qint64 senderTag(QObject* sender);
    void registerActions();
    void registerDocumentActions();
    void registerOutputActions();
    void observeNotifications();
    void enterPreviewMode();
    void enterDesignMode();
    void applyZoom(double sliderValue);
    void lockToggle();
    void installToolbar(qint64 mode);
    void unlockTextWhenEdited();
    void showOrHideColumnsAsNecessary(qint64 mode);
    void repositionGraphicsIfNeccessary() override;
    RBLayoutSetup& layoutSetup() const;
    // Save, or Save As for an untitled design; false when it did not save.
    bool saveDocument();
    // The save panel, whose name gets the design's extension; false when it did not save.
    bool saveDocumentAs();
    // The extension a design of this kind is saved with.
    QString saveExtension() const;
    // The contact table that has the keyboard focus in preview mode, or null.
    QAbstractItemView* focusedContactTable() const;
    // Runs the command only in design mode.
    void designOnly(const std::function<void()>& command) const;

    std::unique_ptr<RBMainWindow> _window;
    std::unique_ptr<RBWindowSplitLayout> _layout;
    std::unique_ptr<platform::Toolbar> _toolbar;
    std::unique_ptr<RBEditController> _editController;
    std::unique_ptr<RBCreateController> _createController;
    std::unique_ptr<RBLayoutSheetController> _layoutSheetController;
    std::unique_ptr<RBPrinterCalibrationSession> _calibrationSession;
    std::unique_ptr<RBPrintOnlineController> _printOnlineController;
    RBContactTableModel* _groupTableModel = nullptr;
    RBContactTableModel* _personTableModel = nullptr;
    bool _syncingContactTables = false;
    platform::ScopedObserver _contactObserver;
    // Made for the document on first use.
    mutable std::unique_ptr<RBLayoutSetup> _layoutSetup;
    QPointer<RBSearchField> _searchField;

    qint64 _mode = NoMode;
    bool _windowIsLoaded = false;
    bool _firstTimeInEditView = true;
    bool _zoomToFitOnModeChange = false;
    bool _shouldAddQUOMLabelControls = false;
    bool _showColumns = true;
    // While the window loads, preview mode opens with the contact columns.
    bool _columnsForcedShown = false;
    double _zoomFactor = 1.0;
    bool _closingFromDocument = false;
    bool _windowClosed = false;
    QString _titleOverride;
    QString _origLeftDescriptionString;
    QString _origRightDescriptionString;
    bool _textIsLocked = true;
    bool _bezierMode = false;
    bool _showingDetailThumbnails = false;
    qint64 _currentActivityIndex = -1;
};

// The document window controller whose window last became key; cleared when
// any document window closes.
extern RBWindowController* RBKeyWindowController;
