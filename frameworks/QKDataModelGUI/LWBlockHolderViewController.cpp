// Builds and lays out a card's blocks.
#include "frameworks/QKDataModelGUI/LWBlockHolderViewController.h"

#include "frameworks/QKDataModelGUI/LWBlockContentViewController.h"
#include "frameworks/QKDataModelGUI/LWBlockHolderView.h"
#include "frameworks/QKDataModelGUI/LWBlockView.h"
#include "frameworks/QKDataModelGUI/LWTheme.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

LWBlockHolderViewController::LWBlockHolderViewController(LWBlockHolderView* blockHolderView)
    : QObject(blockHolderView)
    , _blockHolderView(blockHolderView)
    , _theme(std::make_unique<LWTheme>())
{
    if (blockHolderView)
        blockHolderView->setController(this);
}

LWBlockHolderViewController::~LWBlockHolderViewController()
{
    if (_blockHolderView && _blockHolderView->controller() == this)
        _blockHolderView->setController(nullptr);
}

LWBlockHolderView* LWBlockHolderViewController::blockHolderView() const
{
    return _blockHolderView;
}

const LWTheme& LWBlockHolderViewController::theme() const
{
    return *_theme;
}

void LWBlockHolderViewController::setupBlockViews()
{
    if (!_blockHolderView)
        return;
    _settings = cardSettings();
    _theme = std::make_unique<LWTheme>(_settings.themeName);
    _blockHolderView->removeAllBlockViews();
    for (const QVariant& entry : _settings.blockDefaults) {
        const QVariantMap block = entry.toMap();
        const int blockID = block.value(QStringLiteral("ID")).toInt();
        QString blockTitle;
        std::unique_ptr<LWBlockContentViewController> content;
        int span = 1;
        title(&blockTitle, &content, &span, blockID);
        auto* view = new LWBlockView(_blockHolderView);
        view->setBlockID(blockID);
        view->setTitle(blockTitle);
        view->setColumnsSpanned(span);
        view->setContentViewController(std::move(content));
        view->applyTheme(*_theme);
        _blockHolderView->addBlockView(view);
    }
    layoutBlockViews();
}

void LWBlockHolderViewController::setupBlockViewsVisibilityHidingEmptyBlocks(bool hideEmptyBlocks, bool)
{
    _hideEmptyBlocks = hideEmptyBlocks;
    layoutBlockViews();
}

void LWBlockHolderViewController::pruneUnusedMultiValuesFromEditingPerson()
{
    if (!_blockHolderView)
        return;
    for (LWBlockView* block : _blockHolderView->blockViewArray()) {
        if (LWBlockContentViewController* content = block->contentViewController())
            content->pruneEmptyValues();
    }
}

void LWBlockHolderViewController::layoutBlockViews()
{
    if (!_blockHolderView)
        return;
    const double zoom = _blockHolderView->zoomFactor();
    const int columnWidth = std::max(1, int(std::floor(zoom * 260.0)));
    const int available = std::max(1, _blockHolderView->width());
    const int minColumns = int(std::clamp<qint64>(_settings.minColumns, 1, 15));
    const int maxColumns = int(std::clamp<qint64>(_settings.maxColumns, minColumns, 15));
    _numberOfColumns = std::clamp(available / columnWidth, minColumns, maxColumns);
    const int width = std::max(available, _numberOfColumns * columnWidth);
    const double each = double(width) / _numberOfColumns;
    std::vector<int> bottoms(size_t(_numberOfColumns), _blockHolderView->bannerHeight());
    for (LWBlockView* block : _blockHolderView->blockViewArray()) {
        if (block->isHidden())
            continue;
        const int span = std::clamp(block->columnsSpanned(), 1, _numberOfColumns);
        int bestStart = 0;
        int bestTop = INT_MAX;
        for (int start = 0; start + span <= _numberOfColumns; ++start) {
            const int top = *std::max_element(bottoms.begin() + start, bottoms.begin() + start + span);
            if (top < bestTop) {
                bestTop = top;
                bestStart = start;
            }
        }
        const int x = int(std::floor(bestStart * each));
        const int blockWidth = int(std::floor((bestStart + span) * each)) - x;
        const int height = block->heightForWidth(blockWidth) > 0 ? block->heightForWidth(blockWidth)
                                                                 : block->sizeHint().height();
        block->setGeometry(x, bestTop, blockWidth, height);
        for (int c = bestStart; c < bestStart + span; ++c)
            bottoms[size_t(c)] = bestTop + height;
    }
    const int total = *std::max_element(bottoms.begin(), bottoms.end());
    if (_blockHolderView->isPageHolder())
        _blockHolderView->setMinimumSize(_numberOfColumns * columnWidth, total);
}

QWidget* LWBlockHolderViewController::initialKeyView() const
{
    return nextKeyView(nullptr);
}

QList<QWidget*> LWBlockHolderViewController::keyLoop() const
{
    QList<QWidget*> loop;
    if (!_blockHolderView)
        return loop;
    for (LWBlockView* block : _blockHolderView->blockViewArray()) {
        if (block->isHidden() || !block->isExpanded() || !block->contentViewController())
            continue;
        for (QWidget* child : block->contentViewController()->view()->findChildren<QWidget*>()) {
            if ((child->focusPolicy() & Qt::TabFocus) && child->isEnabled() && !child->isHidden())
                loop.append(child);
        }
    }
    return loop;
}

QWidget* LWBlockHolderViewController::nextKeyView(QWidget* from) const
{
    const QList<QWidget*> loop = keyLoop();
    if (loop.isEmpty())
        return nullptr;
    const qsizetype at = from ? loop.indexOf(from) : -1;
    return loop.at((at + 1) % loop.size());
}

QWidget* LWBlockHolderViewController::previousKeyView(QWidget* from) const
{
    const QList<QWidget*> loop = keyLoop();
    if (loop.isEmpty())
        return nullptr;
    const qsizetype at = from ? loop.indexOf(from) : 0;
    return loop.at((at - 1 + loop.size()) % loop.size());
}

void LWBlockHolderViewController::title(QString* title,
    std::unique_ptr<LWBlockContentViewController>* controller, int* columnsSpanned, int blockID)
{
    static const char* const names[] = { "Name", "Address", "Phone", "E-Mail", "URLs", "Chat", "Dates",
        "Relationships", "Notes", "Tags", "Custom", "Attachments" };
    if (title) {
        *title = blockID >= 0 && blockID < 12
            ? QCoreApplication::translate("LWBlockHolderViewController", names[blockID])
            : QString();
    }
    if (controller)
        *controller = LWBlockContentViewController::controller<LWBlockContentViewController>();
    if (columnsSpanned)
        *columnsSpanned = blockID == 0 ? 10000 : 1;
}

void LWBlockHolderViewController::blockDefaultID(
    int* defaultID, QStringList*, QString*, QString*, LWBlockView* blockView)
{
    if (defaultID && blockView)
        *defaultID = blockView->blockID();
}
