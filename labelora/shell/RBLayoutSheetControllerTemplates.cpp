// The wizard's template step: the folder list of the template folders found
// for the chosen paper, and the matrix of their designs, whose thumbnails are
// read only as the visible rows come near.
#include "labelora/shell/RBLayoutSheetController.h"

#include "labelora/shell/RBLabelLayoutRecord.h"
#include "labelora/shell/RBLayoutItem.h"
#include "labelora/shell/RBProjectTypes.h"
#include "labelora/shell/RBSettings.h"
#include "labelora/shell/RBTemplateCell.h"
#include "labelora/shell/RBTemplateFolders.h"
#include "labelora/shell/RBTemplateMatrixLayout.h"

#include "platform/appkit/ResizeObserver.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QListWidgetItem>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace {

using rbproject::layoutSheetString;

constexpr int layoutItemRole = Qt::UserRole + 1;

QString rowName(const RBLayoutItem& item)
{
    const QFileInfo info(item.relativePath());
    return rbtemplates::designExtensions.contains(info.suffix()) ? info.completeBaseName() : info.fileName();
}

bool listsBlanks(qint64 type)
{
    return type != rbproject::ContactLists && type != rbproject::ActivityReports;
}

} // namespace

QWidget* RBLayoutSheetController::buildTemplateView()
{
    auto* view = new QWidget;
    auto* grid = new QGridLayout(view);
    _usLetterPages = new QRadioButton(layoutSheetString(QStringLiteral("US Letter")), view);
    _a4Pages = new QRadioButton(layoutSheetString(QStringLiteral("A4")), view);
    _usLetterPages->setChecked(true);
    _outlineView = new QTreeWidget(view);
    _outlineView->setHeaderHidden(true);
    _outlineView->setSelectionMode(QAbstractItemView::SingleSelection);
    _templateMatrix = new QListWidget(view);
    _templateMatrix->setViewMode(QListView::IconMode);
    _templateMatrix->setGridSize(QSize(int(rbtemplatematrix::cellWidth), int(rbtemplatematrix::cellHeight)));
    _templateMatrix->setIconSize(QSize(120, 120));
    _templateMatrix->setMovement(QListView::Static);
    _templateMatrix->setResizeMode(QListView::Adjust);
    _templateMatrix->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _templateMatrix->setSelectionMode(QAbstractItemView::SingleSelection);
    _templateMatrix->setStyleSheet(QStringLiteral("QListWidget { background: rgb(170, 178, 188); }"));
    _templateMatrix->setItemDelegate(new RBTemplateCell(_templateMatrix));
    auto* split = new QSplitter(view);
    split->addWidget(_outlineView);
    split->addWidget(_templateMatrix);
    // The folder list keeps its width when the sheet is resized; only a drag changes it.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({ int(_documentListWidth), 400 });
    connect(split, &QSplitter::splitterMoved, this, [this](int position) { _documentListWidth = position; });
    _templateSearchField = new QLineEdit(view);
    _templateSearchField->setPlaceholderText(layoutSheetString(QStringLiteral("Template Name")));
    auto* back = new QPushButton(layoutSheetString(QStringLiteral("Go Back")), view);
    auto* close = new QPushButton(layoutSheetString(QStringLiteral("Cancel")), view);
    _chooseDesignButton = new QPushButton(layoutSheetString(QStringLiteral("Choose")), view);
    _chooseDesignButton->setEnabled(false);
    auto* customSize = new QPushButton(layoutSheetString(QStringLiteral("Custom Size...")), view);
    grid->addWidget(_usLetterPages, 0, 0);
    grid->addWidget(_a4Pages, 0, 1);
    grid->addWidget(_templateSearchField, 0, 3);
    grid->addWidget(split, 1, 0, 1, 4);
    grid->addWidget(back, 2, 0);
    grid->addWidget(close, 2, 1);
    grid->addWidget(customSize, 2, 2);
    grid->addWidget(_chooseDesignButton, 2, 3);

    connect(_a4Pages, &QRadioButton::toggled, this, [this] { templateUnitsTypeAction(); });
    connect(_templateSearchField, &QLineEdit::textChanged, this,
        [this](const QString& text) { searchTemplateName(text); });
    connect(
        _outlineView, &QTreeWidget::itemSelectionChanged, this, [this] { outlineViewSelectionDidChange(); });
    connect(_outlineView, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* row) {
        if (row->childCount() == 0)
            addOutlineChildren(row, layoutItemForRow(row));
    });
    connect(_templateMatrix, &QListWidget::itemClicked, this, [this] { templateMatrixAction(); });
    connect(_templateMatrix, &QListWidget::itemDoubleClicked, this, [this] { chooseDesignAction(); });
    connect(_templateMatrix->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (_observingTemplateMatrix)
            updateTemplateMatrix();
    });
    platform::observeResize(_templateMatrix->viewport(), this, [this] {
        templateViewDidResize();
        if (_observingTemplateMatrix)
            updateTemplateMatrix();
    });
    connect(back, &QPushButton::clicked, this, [this] { goBackAction(); });
    connect(close, &QPushButton::clicked, this, [this] { cancelAction(); });
    connect(customSize, &QPushButton::clicked, this, [this] { customSizeAction(); });
    connect(_chooseDesignButton, &QPushButton::clicked, this, [this] { chooseDesignAction(); });
    return view;
}

// ---- Template folders ----

std::optional<QVariantMap> RBLayoutSheetController::buildDocumentListForStyleIndex(
    qint64 row, bool reset, const QString& designsFolder)
{
    const std::optional<QVariantMap> record = cardDictionaryAtIndex(row);
    if (row < 0 || !record)
        return record;
    if (reset) {
        _outlineView->clear(); // its rows point into the entries about to go
        _topFolderArray.clear();
    }
    const QString project = projectNameForType(_selectedProjectType);
    for (const QString& folder : rbtemplates::templateFolders(designsFolder, project,
             rbproject::isAllOfMakerProject(_selectedProjectType), rbtemplates::sizeFolderName(*record)))
        _topFolderArray.append(std::make_shared<RBLayoutItem>(folder, nullptr));
    std::stable_sort(_topFolderArray.begin(), _topFolderArray.end(),
        [](const auto& a, const auto& b) { return compareLayoutItems(*a, *b); });
    return record;
}

void RBLayoutSheetController::addTemplatesInFolder(const QString& folder)
{
    _templateArray += rbtemplates::templatesInFolder(folder);
}

void RBLayoutSheetController::buildTemplateList()
{
    _outlineView->clear(); // its rows point into the entries about to go
    if (!_matchedSetsSelected) {
        _topFolderArray.clear();
        const qint64 row = _paperStyleTable->currentRow();
        buildDocumentListForStyleIndex(row, true, RBDesignsFolderPath);
        buildDocumentListForStyleIndex(
            row, false, platform::Bundle::mainBundle().resourcePath() + QStringLiteral("/Smart Templates"));
    }
    reloadOutline();
}

RBLayoutItem* RBLayoutSheetController::layoutItemForRow(const QTreeWidgetItem* row) const
{
    return row ? reinterpret_cast<RBLayoutItem*>(row->data(0, layoutItemRole).value<quintptr>()) : nullptr;
}

void RBLayoutSheetController::addOutlineChildren(QTreeWidgetItem* row, RBLayoutItem* item)
{
    if (!item)
        return;
    const qsizetype n = item->numberOfChildren();
    for (qsizetype i = 0; i < n; ++i) {
        RBLayoutItem* child = item->childAtIndex(i);
        auto* childRow = new QTreeWidgetItem(row, { rowName(*child) });
        childRow->setData(0, layoutItemRole, QVariant::fromValue(reinterpret_cast<quintptr>(child)));
        // Expandable when it has sub-folders; they are listed when it opens.
        childRow->setChildIndicatorPolicy(child->numberOfChildren() > 0 ? QTreeWidgetItem::ShowIndicator
                                                                        : QTreeWidgetItem::DontShowIndicator);
    }
}

void RBLayoutSheetController::reloadOutline()
{
    _outlineView->blockSignals(true);
    _outlineView->clear();
    if (!_matchedSetsSelected) {
        new QTreeWidgetItem(_outlineView, { layoutSheetString(QStringLiteral("All")) });
        if (listsBlanks(_selectedProjectType))
            new QTreeWidgetItem(_outlineView, { layoutSheetString(QStringLiteral("Blank")) });
    }
    for (const auto& entry : _topFolderArray) {
        auto* row = new QTreeWidgetItem(_outlineView, { rowName(*entry) });
        row->setData(0, layoutItemRole, QVariant::fromValue(reinterpret_cast<quintptr>(entry.get())));
        row->setChildIndicatorPolicy(entry->numberOfChildren() > 0 ? QTreeWidgetItem::ShowIndicator
                                                                   : QTreeWidgetItem::DontShowIndicator);
    }
    if (_outlineView->topLevelItemCount() > 0)
        _outlineView->setCurrentItem(_outlineView->topLevelItem(0));
    _outlineView->blockSignals(false);
    outlineViewSelectionDidChange();
}

void RBLayoutSheetController::outlineViewSelectionDidChange()
{
    _templateArray.clear();
    const QList<QTreeWidgetItem*> selected = _outlineView->selectedItems();
    if (selected.isEmpty()) {
        populateTemplateMatrix();
        return;
    }
    QTreeWidgetItem* row = selected.first();
    const int top = row->parent() ? -1 : _outlineView->indexOfTopLevelItem(row);
    bool blanks = false;
    if (!_matchedSetsSelected && top == 0) {
        for (const auto& entry : _topFolderArray)
            addTemplatesInFolder(entry->fullPath());
        std::sort(_templateArray.begin(), _templateArray.end(), rbtemplates::compareFileNames);
        blanks = true;
    } else if (!_matchedSetsSelected && top == 1 && listsBlanks(_selectedProjectType)) {
        blanks = true;
    } else if (RBLayoutItem* item = layoutItemForRow(row)) {
        addTemplatesInFolder(item->fullPath());
        std::sort(_templateArray.begin(), _templateArray.end(), rbtemplates::compareFileNames);
    }
    if (blanks && listsBlanks(_selectedProjectType)) {
        _templateArray.insert(0, layoutSheetString(QStringLiteral("Blank Vertical")));
        const bool verticalFirst = _selectedProjectType == rbproject::Letterhead
            || _selectedProjectType == rbproject::FaxCovers || _selectedProjectType == rbproject::Invoices
            || isDisc();
        _templateArray.insert(verticalFirst ? 1 : 0, layoutSheetString(QStringLiteral("Blank Horizontal")));
    }
    populateTemplateMatrix();
}

bool RBLayoutSheetController::isSmartTemplate() const
{
    const QString smart = layoutSheetString(QStringLiteral("Smart Templates"));
    const QList<QTreeWidgetItem*> selected = _outlineView->selectedItems();
    for (const QTreeWidgetItem* row = selected.isEmpty() ? nullptr : selected.first(); row;
         row = row->parent()) {
        const RBLayoutItem* item = layoutItemForRow(row);
        const QString name = item ? QFileInfo(item->relativePath()).fileName() : row->text(0);
        if (name == smart)
            return true;
    }
    return false;
}

// ---- The matrix ----

QImage RBLayoutSheetController::blankTemplateImage(const QString& entry) const
{
    const auto record = cardDictionaryAtIndex(_paperStyleTable->currentRow());
    double w = 0;
    double h = 0;
    if (record && isDisc()) {
        const QSizeF page = rblayout::paperSizeForName(record->value(QStringLiteral("paperSize")).toString());
        w = page.width();
        h = page.height();
    } else if (record) {
        const QVariantMap points = rblayout::convertDimensionsToPoints(*record, false, false);
        w = rblayout::realValue(points, QStringLiteral("labelWidth"));
        h = rblayout::realValue(points, QStringLiteral("labelHeight"));
    }
    QSizeF size
        = (w > 0 && h > 0) ? (w > h ? QSizeF(120, 120 * h / w) : QSizeF(120 * w / h, 120)) : QSizeF(120, 120);
    const bool horizontal = entry == layoutSheetString(QStringLiteral("Blank Horizontal"));
    if (isDisc()) {
        // The page's shape: horizontal 120 wide, vertical 120 high.
        const double ratio = (w > 0 && h > 0) ? w / h : 1;
        size = horizontal ? QSizeF(120, 120 * ratio) : QSizeF(120 * ratio, 120);
    } else if (horizontal == rbproject::isPageProject(_selectedProjectType)) {
        size.transpose();
    }
    QImage blank(size.toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    blank.fill(Qt::white);
    return blank;
}

void RBLayoutSheetController::templateViewDidResize()
{
    if (_templateArray.isEmpty())
        return;
    const double width = _templateMatrix->viewport()->width();
    const rbtemplatematrix::Columns columns = rbtemplatematrix::columnsForWidth(width);
    _matrixColumns = columns.columns;
    // Each cell takes its share of the width, so that exactly that many fit a row.
    const int cell
        = std::max(int(rbtemplatematrix::cellWidth), int(std::floor(width / double(columns.columns))));
    const QSize grid(cell, int(rbtemplatematrix::cellHeight));
    if (_templateMatrix->gridSize() != grid)
        _templateMatrix->setGridSize(grid);
    _maxLoadedThumbnailIndex = 0;
}

void RBLayoutSheetController::populateTemplateMatrix()
{
    _observingTemplateMatrix = false;
    _templateMatrix->clear();
    _chooseDesignButton->setEnabled(!_templateArray.isEmpty());
    if (_templateArray.isEmpty())
        return;
    const QString horizontal = layoutSheetString(QStringLiteral("Blank Horizontal"));
    const QString vertical = layoutSheetString(QStringLiteral("Blank Vertical"));
    for (const QString& entry : _templateArray) {
        const bool blank = entry == horizontal || entry == vertical;
        _templateMatrix->addItem(new QListWidgetItem(blank ? entry : QFileInfo(entry).completeBaseName()));
    }
    templateViewDidResize();
    _templateMatrix->scrollToTop();
    _templateMatrix->setCurrentRow(0);
    const rbtemplatematrix::FirstLoad load = rbtemplatematrix::firstLoad(
        _templateArray.size(), _matrixColumns, _templateMatrix->viewport()->height());
    _maxLoadedThumbnailIndex = -1;
    loadTemplateThumbnailsUpToIndex(load.index);
    _observingTemplateMatrix = load.observe;
    _templateMatrix->viewport()->update();
}

void RBLayoutSheetController::updateTemplateMatrix()
{
    const qint64 rows = rbtemplatematrix::rowsForTemplates(_templateArray.size(), _matrixColumns, true);
    const qint64 target = rbtemplatematrix::loadTargetForScroll(_matrixColumns, rows,
        _templateMatrix->viewport()->height(), _templateMatrix->verticalScrollBar()->value());
    if (target > _maxLoadedThumbnailIndex)
        loadTemplateThumbnailsUpToIndex(target);
}

void RBLayoutSheetController::loadTemplateThumbnailsUpToIndex(qint64 m)
{
    const QString horizontal = layoutSheetString(QStringLiteral("Blank Horizontal"));
    const QString vertical = layoutSheetString(QStringLiteral("Blank Vertical"));
    const qint64 last = std::min<qint64>(m, _templateArray.size() - 1);
    for (qint64 i = std::max<qint64>(0, _maxLoadedThumbnailIndex); i <= last; ++i) {
        QListWidgetItem* cell = _templateMatrix->item(int(i));
        const QString& entry = _templateArray[i];
        if (entry == horizontal || entry == vertical) {
            cell->setIcon(QIcon(QPixmap::fromImage(blankTemplateImage(entry))));
            continue;
        }
        const QImage thumbnail = rbtemplates::templateThumbnail(entry);
        if (!thumbnail.isNull())
            cell->setIcon(QIcon(QPixmap::fromImage(thumbnail)));
    }
    _maxLoadedThumbnailIndex = m;
}

void RBLayoutSheetController::templateMatrixAction()
{
    if (_templateMatrix->currentRow() < 0 && _templateMatrix->count() > 0)
        _templateMatrix->setCurrentRow(_templateMatrix->count() - 1);
    _templateMatrix->viewport()->update();
}

void RBLayoutSheetController::searchTemplateName(const QString& text)
{
    outlineViewSelectionDidChange();
    if (!text.isEmpty()) {
        const QString horizontal = layoutSheetString(QStringLiteral("Blank Horizontal"));
        const QString vertical = layoutSheetString(QStringLiteral("Blank Vertical"));
        _templateArray.removeIf([&](const QString& entry) {
            const QString name
                = (entry == horizontal || entry == vertical) ? entry : QFileInfo(entry).fileName();
            return !name.contains(text, Qt::CaseInsensitive);
        });
        populateTemplateMatrix();
    }
    if (_templateMatrix->count() > 0)
        _templateMatrix->setCurrentRow(0);
    templateMatrixAction();
}

void RBLayoutSheetController::templateUnitsTypeAction()
{
    _selectedCardStockName = _a4Pages->isChecked() ? QStringLiteral("A4") : QStringLiteral("US Letter");
    reloadPaperList();
    if (_paperStyleTable->count() > 0)
        _paperStyleTable->setCurrentRow(0);
    buildTemplateList();
    platform::UserDefaults::standardUserDefaults().setBool(
        _a4Pages->isChecked(), QStringLiteral("Layout Sheet A4 Paper Selected"));
}

void RBLayoutSheetController::selectTemplate(const QString& nameOrPath)
{
    const qsizetype index = _templateArray.indexOf(nameOrPath);
    if (index >= 0)
        _templateMatrix->setCurrentRow(int(index));
}
