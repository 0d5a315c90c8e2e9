// A window of one to four contact cards side by side, none of them editable:
// the base of the review, merge, update and chooser windows.
#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QSplitter>

class LWBlockHolderView;
class LWOrganizerBlockHolderViewController;
class QScrollArea;

class QVBoxLayout;

class LWMiniImmutableContactWinController : public QDialog {
    Q_OBJECT
public:
    explicit LWMiniImmutableContactWinController(QWidget* parent = nullptr);
    ~LWMiniImmutableContactWinController() override;

    QScrollArea* scroller() const { return _scroller; }
    LWBlockHolderView* blockHolderView() const { return _blockHolderView; }
    LWOrganizerBlockHolderViewController* blockHolderViewController() const
    {
        return _blockHolderViewController;
    }
    const QList<LWBlockHolderView*>& additionalBlockHolderViews() const { return _additionalBHVs; }
    const QList<LWOrganizerBlockHolderViewController*>& additionalBlockHolderViewControllers() const
    {
        return _additionalBHVCs;
    }
    QSplitter* splitView() const { return _splitView; }

    // Shows 2 to 4 cards side by side, adding or removing cards at the end;
    // throws std::invalid_argument("numberOfBHVs must be between 2 and 4") otherwise.
    void setupSplitViewWithNumberOfBlockHolderViews(int numberOfBHVs);
    // Back to the main card alone.
    void removeSplitView();
    // A read-only card and its layout controller (either out-parameter may be null).
    static void makeNewBlockHolderViewWithFrame(const QRect& frame, LWBlockHolderView** blockHolderView,
        LWOrganizerBlockHolderViewController** blockHolderViewController);

protected:
    // Where subclasses put their controls: the scroller is its first item.
    QVBoxLayout* contentLayout() const { return _contentLayout; }

private:
    void awakeFromNib();

    QVBoxLayout* _contentLayout;
    QScrollArea* _scroller;
    LWBlockHolderView* _blockHolderView = nullptr;
    LWOrganizerBlockHolderViewController* _blockHolderViewController = nullptr;
    QList<LWBlockHolderView*> _additionalBHVs;
    QList<LWOrganizerBlockHolderViewController*> _additionalBHVCs;
    QPointer<QSplitter> _splitView;
};
