// The preview mode of a document window: the design merged with the current
// records, page by page as it prints, on a page sheet view at the window's
// zoom, with the preview's button bar along the bottom. One renderer draws
// every page that meets the rectangle being drawn. A click on a label's text
// box edits that label's text (or, with text locked, picks the address an
// address box shows); the bar sets copies, start label and options and opens
// the envelope and activity-report sheets.
#pragma once

#include "labelora/canvas/RBBlankPopUpButtonCell.h"
#include "labelora/canvas/RBTextEditorView.h"
#include "labelora/inspector/RBZoomScrollView.h"

#include "platform/appkit/TrackingAreas.h"
#include "platform/foundation/NotificationCenter.h"

#include <QDialog>
#include <QFontDialog>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QTableWidget;
class QToolButton;
class QWidget;
class RBContactServer;
class RBDocument;
class RBPageView;
class RBPopUpButton;
class RBRenderingView;
class RBTextArea;

namespace platform {
class PopUpButton;
class RadioMatrix;
class SegmentedControl;
class Timer;
} // namespace platform

class RBCreateController : public RBBlankPopUpButtonCell::PopupOwner {
public:
    // What the preview needs of its document window besides its merge data
    // (which it takes from the window's contact server).
    class WindowController {
    public:
        virtual ~WindowController() = default;
        virtual RBDocument* document() const = 0;
        virtual double zoomFactor() const = 0;
        virtual void setZoomSliderValue(double value) = 0;
        // Per-label editing is locked; a window starts locked.
        virtual bool textIsLocked() const { return true; }
        // The document window the sheets are shown on.
        virtual QWidget* sheetParentWindow() const { return nullptr; }
        // The document's print settings again from the layout record.
        virtual void initializePageSetup() { }
    };

    // A click on a label's text box: the box, the label and its record.
    struct LabelHit {
        std::shared_ptr<RBTextArea> graphic;
        qint64 page = 0;
        qint64 labelNumber = 0;
        qint64 record = 0;
        // The box in page sheet coordinates, zoomed.
        QRectF rect;
    };

    static constexpr int buttonBarHeight = 34;

    RBCreateController();
    ~RBCreateController() override;
    RBCreateController(const RBCreateController&) = delete;
    RBCreateController& operator=(const RBCreateController&) = delete;

    // Not owned: held through the window's lifetime token when it is a contact server.
    void setWindowController(WindowController* controller);

    // Puts the page view, in its scroll view, into the view at the frame (in
    // the view's coordinates) and adds the button bar below it.
    void showPageInView(QWidget* view, const QRectF& frame);
    // Takes the page view and the button bar out of the window.
    void hidePage();

    RBPageView* pageView() const;
    RBZoomScrollView* scrollView() const;
    RBRenderingView* renderingView() const { return _renderingView.get(); }
    // The design's page size; Letter without a document.
    QSizeF paperSize() const;
    qint64 numberOfPages() const;
    // The output pages (first, last) that meet the rectangle of the page
    // sheet, found arithmetically; (-1, -1) for none.
    std::pair<qint64, qint64> pagesInRect(const QRectF& rect) const;
    // Draws the pages that meet the rectangle of the page sheet.
    void renderGraphicsInRect(QPainter& painter, const QRectF& rect);
    // The zoom keeps the point at the centre of the view at the centre.
    void setZoomFactor(double factor);
    // The zoom pop-up's item (0 "25%" to 13 "2100%") as a slider value for the window; others do nothing.
    void zoomPopupAction(qint64 index);
    // Rebuilds the preview: a new renderer (makeNew) or the present one with the settings again.
    void updateViewWithNewRenderingView(bool makeNew);
    // "1 page" or "%d pages".
    void updatePageCountText(QLabel* field) const;
    void refreshRenderingView();
    void setTextOverflow(bool overflow);
    void setTextUnderflow(bool underflow);
    // The layout record's rows, columns and start label, shown in the start fields.
    void updateLabelSettings();
    qint64 labelRows() const { return _labelRows; }
    qint64 labelColumns() const { return _labelColumns; }
    qint64 startLabel() const { return _startLabel; }

    // The slider value, the focus and the scroll position.
    void saveState(double zoomSliderValue);
    void restoreState();

    // ---- Text editing and the address menu ----

    // A click at the point of the page sheet (its coordinates, y downwards).
    void mouseDownInPageView(const QPointF& point);
    // The frontmost text box under the point on a label of the merge; with
    // text locked only address boxes count.
    std::optional<LabelHit> labelHitAtPoint(const QPointF& point, bool locked) const;
    void loadTextEditor(const platform::Notification& notification);
    // Writes the edited text back and removes the editor.
    void closeTextEditor();
    RBTextEditorView* textEditor() const { return _textEditor.data(); }
    RBTextArea* textEditorTargetGraphic() const { return _textEditorTargetGraphic.get(); }
    void displayAddressMenuAtPoint(const QPointF& point);
    // The chosen item of the menu (0 "Primary Address" to 4 "Work Address").
    void addressMenuAction(qint64 index);
    void removeTextPopupButton() override;
    RBPopUpButton* addressMenuButton() const { return _addressMenuButton.data(); }
    const QString& contactUIDForAddressMenu() const { return _contactUIDForAddressMenu; }
    void updateTrackingRects();
    // The pointer came onto a page or left it: address boxes show their pop-up mark.
    void mouseEntered();
    void mouseExited();
    qint64 trackingRectCount() const;

    // ---- Button bar and options ----

    // Lays out the bar for the kind of document in the view.
    void addQUOMLabelControls(QWidget* view);
    void optionsAction(qint64 tag);
    // Selects the copies item for the present count.
    void setupRepeatPopupButton();
    void insertNumLabelsInRepeatPopup(qint64 count);
    void numLabelsAction();
    // The copies sheet's buttons: tag 1 OK.
    void numLabelsPanelAction(qint64 tag);
    void startLabelAction();
    // Typing in a start field acts 0.5 seconds after the last keystroke.
    void controlTextDidChange(QLineEdit* field);
    void textTimerFired(QLineEdit* field);

    QWidget* buttonBar() const;
    QWidget* controlsContainer() const { return _controlsContainer.data(); }
    QWidget* numCopiesView() const { return _numCopiesView.data(); }
    QWidget* startLabelView() const { return _startLabelView.data(); }
    QWidget* optionsView() const { return _optionsView.data(); }
    QWidget* envelopeFeedView() const { return _envelopeFeedView.data(); }
    QWidget* contentsButtonView() const { return _contentsButtonView.data(); }
    QWidget* formatButtonView() const { return _formatButtonView.data(); }
    platform::PopUpButton* repeatCountPopup() const { return _repeatCountPopup; }
    platform::PopUpButton* optionsPopup() const { return _optionsPopup; }
    QLineEdit* startRowField() const { return _startRowField; }
    QLineEdit* startColumnField() const { return _startColumnField; }
    QDialog* numLabelsPanel() const { return _numLabelsPanel.data(); }
    QLineEdit* numLabelsPanelField() const { return _numLabelsPanelField; }
    bool textFieldTimerIsRunning() const { return _textFieldTimer != nullptr; }
    bool drawsLabelOutlines() const { return _drawLabelOutlinesInRenderingView; }

    // ---- Envelope feed sheet ----

    void envelopePrintingAction();
    void envelopeAlignmentAction();
    void updateEnvelopePreview();
    void saveEnvelopeSheet();
    void cancelEnvelopeSheet();
    // "Envelope" + "Front" or "Top" + "Left", "Center" or "Right", + "D" face down.
    static QString envelopePreviewImageName(qint64 loadingRow, qint64 feedRow, qint64 orientationRow);
    QDialog* envelopeSheet() const { return _envelopeSheet.data(); }
    platform::RadioMatrix* envelopeAlignmentButtons() const { return _envelopeAlignmentButtons; }
    platform::RadioMatrix* envelopeLoadingButtons() const { return _envelopeLoadingButtons; }
    platform::RadioMatrix* envelopeOrientationButtons() const { return _envelopeOrientationButtons; }
    platform::RadioMatrix* envelopeFeedButtons() const { return _envelopeFeedButtons; }
    QWidget* envelopeManualControls() const { return _envelopeManualControls; }
    const QString& envelopePreviewImage() const { return _envelopePreviewImage; }

    // ---- Activity report sheets ----

    enum ActivityFormatTag : qint64 {
        FormatCloseTag = 1,
        FormatInsertDateTag = 2,
        FormatBlankLineTag = 3,
        FormatFontTag = 4
    };
    void openActivityContentsSheet();
    void activityContentsSheetAction(QObject* sender);
    void calendarTableCheckboxAction();
    qint64 numberOfCalendarRows() const;
    void openActivityFormatSheet();
    void activityFormatSheetAction(QObject* sender, qint64 tag);
    void changeFont(const QFont& font);
    void updateHeaderFontText();
    // The point size as "%f" without trailing zeros, then " pt".
    static QString fontSizeText(double pointSize);
    QDialog* activityContentsSheet() const { return _activityContentsSheet.data(); }
    QDialog* activityFormatSheet() const { return _activityFormatSheet.data(); }
    QDateEdit* activityStartDateControl() const { return _activityStartDateControl; }
    QDateEdit* activityEndDateControl() const { return _activityEndDateControl; }
    QComboBox* activityTypePopup() const { return _activityTypePopup; }
    QTableWidget* activityCalendarsTable() const { return _activityCalendarsTable; }
    QCheckBox* showCompletedTasksSwitch() const { return _showCompletedTasksSwitch; }
    QCheckBox* useCalendarColorsSwitch() const { return _useCalendarColorsSwitch; }
    platform::RadioMatrix* calendarColorMatrix() const { return _calendarColorMatrix; }
    QCheckBox* insertDateSwitch() const { return _insertDateSwitch; }
    QCheckBox* insertBlankLineSwitch() const { return _insertBlankLineSwitch; }
    QLabel* dateFontText() const { return _dateFontText; }
    QLabel* dateFontSizeText() const { return _dateFontSizeText; }
    QToolButton* colorButton() const { return _colorButton; }
    platform::SegmentedControl* dateHAlignmentControl() const { return _dateHAlignmentControl; }
    platform::SegmentedControl* dateVAlignmentControl() const { return _dateVAlignmentControl; }

private:
    // The kinds of document that decide the bar.
    enum class Kind { None, ActivityReport, ContactList, LabelSheet, Envelope, SinglePage, DiscLabel, Other };

    void sizePageView();
    WindowController* windowController() const;
    RBContactServer* contactServer() const;
    RBDocument* document() const;
    double zoom() const;
    // Copies per record, at least 1.
    qint64 copiesPerRecord() const;
    qint64 labelTypeKind() const;
    Kind documentKind() const;
    void makeButtonBar();
    void fillOptionsPopup(Kind kind);
    void layoutItemTitle(qint64 tag, bool shown);
    void makeEnvelopeSheet();
    void makeActivityContentsSheet();
    void makeActivityFormatSheet();
    void reloadActivities();
    void showSheet(QDialog* sheet);
    static void closeSheet(QDialog* sheet);
    void setAddressPopupMarks(bool draw);

    WindowController* _windowController = nullptr;
    std::weak_ptr<const int> _windowControllerToken;
    bool _windowControllerIsGuarded = false;

    // The views belong to their Qt parent: the preview area while shown, the
    // holder while hidden; the holder goes with the controller.
    std::unique_ptr<QWidget> _hiddenViews;
    QPointer<RBZoomScrollView> _scrollView;
    QPointer<QWidget> _buttonBar;
    QPointer<RBPageView> _pageView;
    std::unique_ptr<RBRenderingView> _renderingView;
    double _savedSliderValue = 6;
    QPoint _savedScroll;
    QPointer<QWidget> _savedFirstResponder;
    // Follows the size of the preview area while the page is shown there.
    QPointer<QObject> _areaLayout;
    platform::ScopedObserver _observer;

    // The bar's control groups.
    QPointer<QWidget> _controlsContainer;
    QPointer<QWidget> _numCopiesView;
    QPointer<QWidget> _startLabelView;
    QPointer<QWidget> _optionsView;
    QPointer<QWidget> _envelopeFeedView;
    QPointer<QWidget> _contentsButtonView;
    QPointer<QWidget> _formatButtonView;
    platform::PopUpButton* _repeatCountPopup = nullptr;
    platform::PopUpButton* _optionsPopup = nullptr;
    QLineEdit* _startRowField = nullptr;
    QLineEdit* _startColumnField = nullptr;
    QPointer<QDialog> _numLabelsPanel;
    QLineEdit* _numLabelsPanelField = nullptr;
    std::unique_ptr<platform::Timer> _textFieldTimer;

    // Text editing and the address menu.
    QPointer<RBTextEditorView> _textEditor;
    QPointF _textEditorOffset;
    QRectF _textEditorBounds;
    qint64 _editedTextArrayIndex = -1;
    std::shared_ptr<RBTextArea> _textEditorTargetGraphic;
    platform::ScopedObserver _editedTextObserver;
    QPointer<RBPopUpButton> _addressMenuButton;
    QString _contactUIDForAddressMenu;
    std::shared_ptr<RBTextArea> _textBoxForAddressMenu;
    QPointer<platform::TrackingAreas> _trackingAreas;
    QList<qint64> _trackingRectTags;

    qint64 _dimensionType = 0;
    qint64 _labelRows = 0;
    qint64 _labelColumns = 0;
    qint64 _startLabel = 1;
    bool _drawLabelOutlinesInRenderingView = true;

    // Envelope feed sheet.
    QPointer<QDialog> _envelopeSheet;
    platform::RadioMatrix* _envelopeAlignmentButtons = nullptr;
    platform::RadioMatrix* _envelopeLoadingButtons = nullptr;
    platform::RadioMatrix* _envelopeOrientationButtons = nullptr;
    platform::RadioMatrix* _envelopeFeedButtons = nullptr;
    QLabel* _envelopePreview = nullptr;
    QWidget* _envelopeManualControls = nullptr;
    QString _envelopePreviewImage;
    bool envelopeSheetHasOpened = false;

    // Activity report sheets.
    QPointer<QDialog> _activityContentsSheet;
    QDateEdit* _activityStartDateControl = nullptr;
    QDateEdit* _activityEndDateControl = nullptr;
    QComboBox* _activityTypePopup = nullptr;
    QTableWidget* _activityCalendarsTable = nullptr;
    QCheckBox* _showCompletedTasksSwitch = nullptr;
    QPushButton* _contentsCloseButton = nullptr;
    QPointer<QDialog> _activityFormatSheet;
    QCheckBox* _useCalendarColorsSwitch = nullptr;
    platform::RadioMatrix* _calendarColorMatrix = nullptr;
    QCheckBox* _insertDateSwitch = nullptr;
    QCheckBox* _insertBlankLineSwitch = nullptr;
    QLabel* _dateFontText = nullptr;
    QLabel* _dateFontSizeText = nullptr;
    QToolButton* _colorButton = nullptr;
    platform::SegmentedControl* _dateHAlignmentControl = nullptr;
    platform::SegmentedControl* _dateVAlignmentControl = nullptr;
    QPointer<QFontDialog> _fontPanel;
    bool _reloadingCalendarTable = false;
};
