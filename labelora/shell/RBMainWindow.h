// The document window and its views: the preview side (a split view of the
// group column, the person column and the preview area), the design side (a
// split view of the design area and the drawer host) with the strip of
// drawer tabs, the bottom bar with the zoom slider and the two description
// fields or, under the contact columns, the address-book button, and the
// design and preview buttons of the toolbar. The window
// controller places the views by their frames and hears the window's events.
#pragma once

#include <QMainWindow>

#include <functional>

class QKControlBar;
class QLabel;
class QSlider;
class QTableView;
class RBCompImageButton;
class RBImageButton;
class RBSliderView;
class RBSplitView;

class RBMainWindow : public QMainWindow {
public:
    // What the window tells its controller.
    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void windowDidBecomeKey() { }
        virtual void windowDidResignKey() { }
        // False keeps the window open.
        virtual bool windowShouldClose() { return true; }
        virtual void windowWillClose() { }
        virtual void windowDidMove() { }
        virtual void contentViewDidResize() { }
        virtual void designViewDidResize() { }
        virtual void previewViewDidChangeFrame() { }
        virtual void flagsChanged(bool shiftKeyDown) { }
    };

    static constexpr int bottomBarHeight = 23;
    static constexpr int drawerTabWidth = 21;
    // The zoom slider runs over 2 to 10 in steps of 1/10000.
    static constexpr double sliderScale = 10000;

    explicit RBMainWindow(Delegate* delegate);
    ~RBMainWindow() override;

    QWidget* contentView() const { return _contentView; }

    RBSplitView* previewSplitView() const { return _previewSplitView; }
    QWidget* groupColumn() const { return _groupColumn; }
    QWidget* personColumn() const { return _personColumn; }
    QWidget* previewView() const { return _previewView; }
    QTableView* groupTable() const { return _groupTable; }
    QTableView* personTable() const { return _personTable; }

    QWidget* designArea() const { return _designArea; }
    RBSplitView* designSplitView() const { return _designSplitView; }
    QWidget* designView() const { return _designView; }
    QWidget* drawerSuperview() const { return _drawerSuperview; }
    QWidget* drawerTabsView() const { return _drawerTabsView; }
    QWidget* tabGroup() const { return _tabGroup; }
    RBImageButton* graphicsTab() const { return _graphicsTab; }
    RBImageButton* contactsTab() const { return _contactsTab; }
    RBImageButton* favoritesTab() const { return _favoritesTab; }
    RBImageButton* textTab() const { return _textTab; }
    QLabel* tabOutsideBottom() const { return _tabOutsideBottom; }
    QLabel* tabOutsideTop() const { return _tabOutsideTop; }

    QKControlBar* controlBar() const { return _controlBar; }
    RBSliderView* sliderView() const { return _sliderView; }
    QSlider* zoomSlider() const { return _zoomSlider; }
    double zoomSliderValue() const;
    // Sets the slider without running its action.
    void setZoomSliderValue(double value);
    QLabel* leftDescriptionText() const { return _leftDescriptionText; }
    QLabel* rightDescriptionText() const { return _rightDescriptionText; }
    // The address-book button and its caption, in the bottom bar under the group column.
    RBImageButton* addressBookButton() const { return _addressBookButton; }
    QLabel* addressBookButtonText() const { return _addressBookButtonText; }
    void setAddressBookButtonVisible(bool visible);

    QWidget* designPreviewButtonView() const { return _designPreviewButtonView; }
    RBCompImageButton* designButton() const { return _designButton; }
    RBCompImageButton* previewButton() const { return _previewButton; }

    // Runs when the slider moves, with its value.
    void setZoomSliderAction(std::function<void(double)> action) { _zoomSliderAction = std::move(action); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makePreviewSide();
    void makeDesignSide();
    void makeBottomBar();
    void makeModeButtons();

    Delegate* _delegate;
    QWidget* _contentView;
    RBSplitView* _previewSplitView = nullptr;
    QWidget* _groupColumn = nullptr;
    QWidget* _personColumn = nullptr;
    QWidget* _previewView = nullptr;
    QTableView* _groupTable = nullptr;
    QTableView* _personTable = nullptr;
    QWidget* _designArea = nullptr;
    RBSplitView* _designSplitView = nullptr;
    QWidget* _designView = nullptr;
    QWidget* _drawerSuperview = nullptr;
    QWidget* _drawerTabsView = nullptr;
    QWidget* _tabGroup = nullptr;
    RBImageButton* _graphicsTab = nullptr;
    RBImageButton* _contactsTab = nullptr;
    RBImageButton* _favoritesTab = nullptr;
    RBImageButton* _textTab = nullptr;
    QLabel* _tabOutsideBottom = nullptr;
    QLabel* _tabOutsideTop = nullptr;
    QKControlBar* _controlBar = nullptr;
    RBSliderView* _sliderView = nullptr;
    QSlider* _zoomSlider = nullptr;
    QLabel* _leftDescriptionText = nullptr;
    QLabel* _rightDescriptionText = nullptr;
    RBImageButton* _addressBookButton = nullptr;
    QLabel* _addressBookButtonText = nullptr;
    QWidget* _designPreviewButtonView = nullptr;
    RBCompImageButton* _designButton = nullptr;
    RBCompImageButton* _previewButton = nullptr;
    std::function<void(double)> _zoomSliderAction;
    bool _settingSlider = false;
    bool _shiftKeyDown = false;
};
