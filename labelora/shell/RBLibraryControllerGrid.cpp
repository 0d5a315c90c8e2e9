// The thumbnail grid of a library drawer: columns and rows fitted to the
// drawer, cells filled from the shown entries, zoom, and double-click insertion.
#include "labelora/shell/RBLibraryController.h"

#include "labelora/shell/RBLibraryMatrix.h"

#include "labelora/canvas/RBEditController.h"

#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/UserDefaults.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>

#include <cmath>

namespace {

// The width of the grid's small vertical scroller.
constexpr int SmallScrollerWidth = 11;

} // namespace

qint64 RBLibraryController::fittingColumns(double avail, qint64 n, double w)
{
    // Without a positive width the growing loop below would not end, so the current count is kept,
    // raised to at least 1.
    if (w <= 0)
        return std::max<qint64>(n, 1);
    // The result is the largest count whose cells fit side by side in avail, or 1 when even a
    // single cell is too wide. Searching from the current count keeps a small resize to few steps.
    // With avail 287, n 3 and w 64, 95 is left over, so a column is added; the remaining 31 is
    // less than a cell and the answer is 4.
    n = std::max<qint64>(n, 1);
    if (double(n) * w > avail) {
        while (n > 1 && double(n) * w > avail)
            --n;
    } else {
        while (avail - double(n) * w >= w)
            ++n;
    }
    return n;
}

double RBLibraryController::columnSpacing(double avail, qint64 n, double w)
{
    // Rounded down so that the row cannot outgrow avail: 4 cells of 64 in 287 leave 31 for 3 gaps,
    // which gives 10 each and a row of 286.
    return n > 1 ? std::trunc((avail - double(n) * w) / double(n - 1)) : 0.0;
}

void RBLibraryController::drawerResized()
{
    if (!_ignoreDrawerResizedMessages)
        adjustNumColumns(false);
}

void RBLibraryController::refreshMatrix()
{
    adjustNumCellsInMatrix(false);
    populateMatrixCells();
}

void RBLibraryController::adjustNumColumns(bool reset)
{
    if (!_libraryMatrix || !_scrollView)
        return;
    // The scroller's width is set aside even while it is hidden, so showing it later does not
    // change the column count.
    const double avail = _scrollView->width() - 2 - SmallScrollerWidth;
    const double w = _libraryMatrix->cellSize().width();
    const qint64 n = fittingColumns(avail, _libraryMatrix->numberOfColumns(), w);
    if (n != _libraryMatrix->numberOfColumns())
        _libraryMatrix->renewRows(_libraryMatrix->numberOfRows(), n);
    // A single column has no gap to set. The vertical spacing stays 0, which the height worked out
    // in adjustNumCellsInMatrix counts on.
    if (n > 1)
        _libraryMatrix->setIntercellSpacing(QSizeF(columnSpacing(avail, n, w), 0));
    adjustNumCellsInMatrix(reset);
    populateMatrixCells();
}

void RBLibraryController::adjustNumCellsInMatrix(bool reset)
{
    if (!_libraryMatrix || !_scrollView)
        return;
    const qint64 columns = _libraryMatrix->numberOfColumns();
    if (columns <= 0)
        return;
    const qint64 rows = rowsForEntries(graphicCount(), columns);
    const double needed = double(rows) * _libraryMatrix->cellSize().height();
    const QSize viewSize = _scrollView->size();
    // When the rows fit, the matrix still takes the whole view, so the area below the last row
    // goes on receiving presses and drops.
    if (viewSize.height() >= needed) {
        _scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        _libraryMatrix->resize(viewSize);
    } else {
        _scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        _libraryMatrix->resize(viewSize.width(), int(std::ceil(needed)));
    }
    if (rows != _libraryMatrix->numberOfRows())
        _libraryMatrix->renewRows(rows, columns);
    _libraryMatrix->update();
    if (reset && _scrollView->widget() != _libraryMatrix) {
        // setWidget deletes the widget it replaces; taking the old one out first prevents that.
        // The scroll area then owns the matrix.
        _scrollView->takeWidget();
        _scrollView->setWidget(_libraryMatrix);
    }
    enableMinusButton(false);
}

void RBLibraryController::populateMatrixCells()
{
    if (!_libraryMatrix)
        return;
    const qint64 columns = _libraryMatrix->numberOfColumns();
    if (columns <= 0)
        return;
    const qint64 cells = _libraryMatrix->numberOfRows() * columns;
    // Cells beyond the last thumbnail get a null image, which clears what an earlier, longer list
    // left there.
    for (qint64 i = 0; i < cells; ++i)
        _libraryMatrix->setImage(
            i / columns, i % columns, i < _thumbnails.size() ? _thumbnails.at(i) : QImage());
}

void RBLibraryController::setZoomFactor(QSlider* sender)
{
    if (!sender || !_libraryMatrix)
        return;
    const int v = sender->value();
    if (double(v) == _libraryMatrix->cellSize().height())
        return;
    // The size must be set first, because adjustNumColumns reads the cell width from the matrix.
    _libraryMatrix->setCellSize(QSizeF(v, v));
    adjustNumColumns(true);
    const QString key = preferenceKeyOfType(5);
    if (!key.isEmpty())
        platform::UserDefaults::standardUserDefaults().setObject(platform::stringFromSize(QSizeF(v, v)), key);
}

void RBLibraryController::enableMinusButton(bool enable)
{
    if (_minusButton)
        _minusButton->setEnabled(enable);
}

void RBLibraryController::processDoubleClickAtRow(qint64 row, qint64 column)
{
    if (!_editController || !_libraryMatrix)
        return;
    // Entries run row by row, as populateMatrixCells fills them: row 2, column 1 of a 4-column
    // grid is entry 9.
    const std::optional<RBLayer> graphics = graphicsForCell(row * _libraryMatrix->numberOfColumns() + column);
    if (!graphics || graphics->isEmpty())
        return;
    _editController->deselectAll();
    if (graphics->size() == 1)
        _editController->insertGraphic(graphics->first(), true);
    else
        _editController->insertGraphics(*graphics, true);
}
