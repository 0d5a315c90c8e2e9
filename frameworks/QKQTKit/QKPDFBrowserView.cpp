// PDF notes over poppler.
#include "frameworks/QKQTKit/QKPDFBrowserView.h"

#include <poppler-qt6.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

// Renders one page, or two side by side, of a PDF into a single label. reload parses the bytes
// into _document, then setPage limits the page number and showPage draws it; a new scale goes
// through reload, a new display mode straight to showPage. The buttons emit contentsEdited
// themselves, so setting the page, mode or scale from code stays silent.
QKPDFBrowserView::QKPDFBrowserView(QWidget* parent)
    : QKBrowserView(parent)
    , _pageImage(new QLabel)
    , _pageNumber(new QLabel)
    , _previous(new QPushButton(QStringLiteral("\u25C0")))
    , _next(new QPushButton(QStringLiteral("\u25B6")))
{
    auto* zoomIn = new QPushButton(QStringLiteral("+"));
    auto* zoomOut = new QPushButton(QStringLiteral("\u2212"));
    auto* bar = new QHBoxLayout;
    bar->addWidget(_previous);
    bar->addWidget(_pageNumber);
    bar->addWidget(_next);
    bar->addStretch();
    bar->addWidget(zoomOut);
    bar->addWidget(zoomIn);
    auto* scroller = new QScrollArea;
    _pageImage->setAlignment(Qt::AlignCenter);
    scroller->setWidget(_pageImage);
    scroller->setWidgetResizable(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(scroller, 1);
    const auto step = [this](int by) {
        setPage(_page + by);
        emit contentsEdited();
    };
    // With two pages shown, a click moves by a whole spread: from index 0 to 2, then 4.
    connect(_previous, &QPushButton::clicked, this, [this, step] { step(_displayMode >= TwoUp ? -2 : -1); });
    connect(_next, &QPushButton::clicked, this, [this, step] { step(_displayMode >= TwoUp ? 2 : 1); });
    connect(zoomIn, &QPushButton::clicked, this, [this] {
        // Each click multiplies by 1.25, so 1.0 becomes 1.25 and then 1.5625, up to 8.0, where
        // setScale ignores the unchanged value. Zooming out divides likewise, down to 0.1.
        setScale(std::min(scale() * 1.25, 8.0));
        emit contentsEdited();
    });
    connect(zoomOut, &QPushButton::clicked, this, [this] {
        setScale(std::max(scale() / 1.25, 0.1));
        emit contentsEdited();
    });
}

QKPDFBrowserView::~QKPDFBrowserView() = default;

int QKPDFBrowserView::pageCount() const
{
    return _document ? _document->numPages() : 0;
}

void QKPDFBrowserView::setPage(int page)
{
    // With five pages, 9 becomes 4 and -2 becomes 0. The inner max keeps the upper bound at 0 when
    // there is no document, since std::clamp needs low not above high.
    _page = std::clamp(page, 0, std::max(pageCount() - 1, 0));
    showPage();
}

void QKPDFBrowserView::setDisplayMode(int mode)
{
    _displayMode = mode >= SinglePage && mode <= TwoUpContinuous ? mode : SinglePage;
    showPage();
}

QString QKPDFBrowserView::PDFText() const
{
    QStringList pages;
    for (int index = 0; index < pageCount(); ++index) {
        // A null rectangle asks poppler for the text of the whole page. A page that cannot be
        // loaded is left out.
        if (const std::unique_ptr<Poppler::Page> page = _document->page(index))
            pages.append(page->text(QRectF()));
    }
    return pages.join(QStringLiteral("\n\n"));
}

void QKPDFBrowserView::reload()
{
    _pdfData = contentBytes();
    _document = _pdfData.isEmpty() ? nullptr : Poppler::Document::loadFromData(_pdfData);
    // A document that still needs a password is dropped, so showPage gives the same message as for
    // unreadable data.
    if (_document && _document->isLocked())
        _document.reset();
    if (_document) {
        _document->setRenderHint(Poppler::Document::Antialiasing);
        _document->setRenderHint(Poppler::Document::TextAntialiasing);
    }
    // Keeps the current page across a zoom, and limits it when the new document is shorter.
    setPage(_page);
}

void QKPDFBrowserView::showPage()
{
    _previous->setEnabled(_page > 0);
    _next->setEnabled(_page + 1 < pageCount());
    if (!_document) {
        _pageImage->setText(
            filename().isEmpty() && _pdfData.isEmpty() ? QString() : tr("The document cannot be shown."));
        _pageNumber->clear();
        return;
    }
    // PDF units are 72 to the inch, so scale 1.25 on a display with ratio 2 renders at 180 dots
    // per inch.
    const double resolution = 72.0 * scale() * devicePixelRatioF();
    QList<QImage> images;
    const int shown = _displayMode >= TwoUp ? 2 : 1;
    // The bound leaves a last odd page on its own: with five pages, index 4 draws just that one.
    for (int index = _page; index < std::min(_page + shown, pageCount()); ++index) {
        if (const std::unique_ptr<Poppler::Page> page = _document->page(index))
            images.append(page->renderToImage(resolution, resolution));
    }
    int width = 0;
    int height = 0;
    // Widths add up and the tallest height counts: pages of 600 by 800 and 500 by 700 give 1100 by
    // 800, the second drawn at x 600.
    for (const QImage& image : std::as_const(images)) {
        width += image.width();
        height = std::max(height, image.height());
    }
    // At least one pixel each way keeps the image valid for the painter when no page could be
    // rendered.
    QImage spread(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
    spread.fill(Qt::white);
    QPainter painter(&spread);
    int x = 0;
    for (const QImage& image : std::as_const(images)) {
        painter.drawImage(x, 0, image);
        x += image.width();
    }
    painter.end();
    // Set only after painting, so the offsets above are in real pixels; the label then shows the
    // spread at its logical size.
    spread.setDevicePixelRatio(devicePixelRatioF());
    _pageImage->setPixmap(QPixmap::fromImage(spread));
    _pageNumber->setText(tr("Page %1 of %2").arg(_page + 1).arg(pageCount()));
}
