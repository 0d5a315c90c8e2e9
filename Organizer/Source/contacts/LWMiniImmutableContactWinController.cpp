// The window of read-only cards.
#include "Organizer/Source/contacts/LWMiniImmutableContactWinController.h"

#include "Organizer/Source/contacts/LWOrganizerBlockHolderViewController.h"

#include "frameworks/QKDataModelGUI/LWBlockHolderView.h"

#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

QScrollArea* lwMakeCardScroller(QWidget* parent)
{
    auto* scroller = new QScrollArea(parent);
    scroller->setFrameShape(QFrame::StyledPanel);
    scroller->setFrameShadow(QFrame::Sunken);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Lets the card follow the size of the viewport instead of keeping its own.
    scroller->setWidgetResizable(true);
    return scroller;
}

} // namespace

LWMiniImmutableContactWinController::LWMiniImmutableContactWinController(QWidget* parent)
    : QDialog(parent)
    , _contentLayout(new QVBoxLayout(this))
    , _scroller(lwMakeCardScroller(this))
{
    resize(420, 480);
    _contentLayout->addWidget(_scroller, 1);
    awakeFromNib();
}

LWMiniImmutableContactWinController::~LWMiniImmutableContactWinController() = default;

void LWMiniImmutableContactWinController::awakeFromNib()
{
    makeNewBlockHolderViewWithFrame(QRect(_scroller->pos(), _scroller->viewport()->size()), &_blockHolderView,
        &_blockHolderViewController);
    // The scroll area takes ownership of the card, so deleting the scroller deletes the card too.
    _scroller->setWidget(_blockHolderView);
}

void LWMiniImmutableContactWinController::makeNewBlockHolderViewWithFrame(const QRect& frame,
    LWBlockHolderView** blockHolderView, LWOrganizerBlockHolderViewController** blockHolderViewController)
{
    auto* card = new LWBlockHolderView(nullptr, true);
    card->setGeometry(frame);
    auto* controller = new LWOrganizerBlockHolderViewController(card);
    // Read-only is set on both sides of setupBlockViews, so it holds while the blocks are built
    // and also afterwards, whatever the set-up does to it.
    card->setEditable(false);
    controller->setupBlockViews();
    card->setEditable(false);
    // Disabling a widget disables its children too, so the blocks take no mouse or keyboard input.
    card->setEnabled(false);
    if (blockHolderView)
        *blockHolderView = card;
    if (blockHolderViewController)
        *blockHolderViewController = controller;
    // The card has no parent, so if the caller takes no pointer to it, it is deleted once control
    // is back in the event loop.
    if (!blockHolderView)
        card->deleteLater();
}

void LWMiniImmutableContactWinController::setupSplitViewWithNumberOfBlockHolderViews(int numberOfBHVs)
{
    // The count includes the original card. The check comes before updates are switched off, so
    // the exception leaves painting on.
    if (numberOfBHVs < 2 || numberOfBHVs > 4)
        throw std::invalid_argument("numberOfBHVs must be between 2 and 4");
    setUpdatesEnabled(false);
    if (!_splitView) {
        _splitView = new QSplitter(Qt::Horizontal, this);
        _splitView->setGeometry(_scroller->geometry());
        // The index is read while the scroller is still in the layout, so the splitter takes
        // exactly its place; adding the scroller to the splitter then reparents it as the first
        // pane.
        const int at = _contentLayout->indexOf(_scroller);
        _contentLayout->insertWidget(at, _splitView, 1);
        _contentLayout->removeWidget(_scroller);
        _splitView->addWidget(_scroller);
    }
    // The first pane is _scroller and is not in the additional lists, which stay one shorter than
    // the splitter: three panes mean two additional cards.
    while (_splitView->count() < numberOfBHVs) {
        QScrollArea* scroller = lwMakeCardScroller(_splitView);
        LWBlockHolderView* card = nullptr;
        LWOrganizerBlockHolderViewController* controller = nullptr;
        makeNewBlockHolderViewWithFrame(QRect(QPoint(), _splitView->size()), &card, &controller);
        scroller->setWidget(card);
        _splitView->addWidget(scroller);
        _additionalBHVs.append(card);
        _additionalBHVCs.append(controller);
    }
    while (_splitView->count() > numberOfBHVs) {
        // Deleting a pane takes it out of the splitter at once, so the count falls and the loop
        // ends. With a minimum of two, _scroller at index 0 is never reached.
        delete _splitView->widget(_splitView->count() - 1);
        _additionalBHVs.removeLast();
        _additionalBHVCs.removeLast();
    }
    setUpdatesEnabled(true);
}

void LWMiniImmutableContactWinController::removeSplitView()
{
    if (!_splitView)
        return;
    setUpdatesEnabled(false);
    const QRect frame = _splitView->geometry();
    const int at = _contentLayout->indexOf(_splitView);
    // The original scroller must leave the splitter first, or deleting the splitter would delete
    // it along with the first card. Changing its parent hides it, hence the show() further down.
    _scroller->setParent(this);
    // Runs backwards because each deletion shifts the panes after it.
    for (int index = _splitView->count() - 1; index >= 0; --index) {
        if (_splitView->widget(index) != _scroller)
            delete _splitView->widget(index);
    }
    _contentLayout->insertWidget(at, _scroller, 1);
    _scroller->setGeometry(frame);
    _scroller->show();
    delete _splitView;
    // The cards in these lists were deleted with their panes, so the pointers must not be kept.
    _additionalBHVs.clear();
    _additionalBHVCs.clear();
    setUpdatesEnabled(true);
}
