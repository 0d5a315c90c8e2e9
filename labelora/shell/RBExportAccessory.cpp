/*
 * Builds the export panel's row of controls and turns their state into an RBExportChoice. The
 * constructor creates the widgets, then runs configureForLabelType() and
 * exportPanelAccessoryAction() once so that visibility and height fit the starting values. After
 * that, picking a format changes which controls show, while the label type decides whether the
 * size choice shows. Nothing is cached: choice() and sizeColumn() read the widgets at the moment
 * of the call.
 */
#include "labelora/shell/RBExportAccessory.h"

#include "platform/foundation/StringTable.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

#include <algorithm>

namespace {

QString text(const char* key)
{
    return platform::localizedString(QString::fromUtf8(key), QStringLiteral("Export Panel"));
}

constexpr int shortHeight = 82;
constexpr int tallHeight = 109;

} // namespace

RBExportAccessory::RBExportAccessory(QWidget* parent)
    : QWidget(parent)
{
    _exportPanelFormatPopup = new QComboBox(this);
    // The order matters, because the popup's index is itself compared with, and converted to, the
    // RBExportChoice format.
    _exportPanelFormatPopup->addItems({ QStringLiteral("PDF"), QStringLiteral("TIFF"), QStringLiteral("JPEG"),
        QStringLiteral("PNG") });
    _exportPanelResolutionPopup = new QComboBox(this);
    // Each item carries its resolution as data, which choice() reads back, so the visible label is
    // never parsed. Index 2 below preselects 300 dpi.
    for (const qint64 dpi : { 72, 150, 300, 600, 1200, 2400 })
        _exportPanelResolutionPopup->addItem(QStringLiteral("%1 dpi").arg(dpi), dpi);
    _exportPanelResolutionPopup->setCurrentIndex(2);
    _exportPanelCompressionPopup = new QComboBox(this);
    _exportPanelCompressionPopup->addItems({ text("LZW"), text("PackBits"), text("None") });
    _exportCompressionLabel = new QLabel(this);
    _exportPanelJPEGView = new QWidget(this);
    _exportPanelJPEGSlider = new QSlider(Qt::Horizontal, _exportPanelJPEGView);
    _exportPanelJPEGSlider->setRange(0, 100);
    _exportPanelJPEGSlider->setValue(70);
    auto* jpegLayout = new QHBoxLayout(_exportPanelJPEGView);
    jpegLayout->setContentsMargins(0, 0, 0, 0);
    jpegLayout->addWidget(new QLabel(text("Least"), _exportPanelJPEGView));
    jpegLayout->addWidget(_exportPanelJPEGSlider);
    jpegLayout->addWidget(new QLabel(text("Best"), _exportPanelJPEGView));

    _exportPanelSizeView = new QWidget(this);
    _exportPanelSizeMatrix = new QButtonGroup(this);
    auto* designArea = new QRadioButton(text("Design area"), _exportPanelSizeView);
    auto* printedPages = new QRadioButton(text("Printed pages"), _exportPanelSizeView);
    // The ids 0 and 1 are what sizeColumn() returns, and configureForLabelType() looks up the
    // printed pages button by id 1.
    _exportPanelSizeMatrix->addButton(designArea, 0);
    _exportPanelSizeMatrix->addButton(printedPages, 1);
    printedPages->setChecked(true);
    auto* sizeLayout = new QHBoxLayout(_exportPanelSizeView);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    sizeLayout->addWidget(new QLabel(text("Export:"), _exportPanelSizeView));
    sizeLayout->addWidget(designArea);
    sizeLayout->addWidget(printedPages);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(text("Format:"), this), 0, 0);
    grid->addWidget(_exportPanelFormatPopup, 0, 1);
    grid->addWidget(_exportPanelResolutionPopup, 0, 2);
    grid->addWidget(_exportCompressionLabel, 1, 0);
    grid->addWidget(_exportPanelCompressionPopup, 1, 1);
    // Shares its cell with the compression popup. That works because exportPanelAccessoryAction()
    // shows at most one of the two.
    grid->addWidget(_exportPanelJPEGView, 1, 1, 1, 2);
    grid->addWidget(_exportPanelSizeView, 2, 0, 1, 3);

    // activated comes from the user's choice only, so code that sets the popup's index must call
    // exportPanelAccessoryAction() itself.
    connect(_exportPanelFormatPopup, &QComboBox::activated, this, [this] { exportPanelAccessoryAction(); });
    configureForLabelType(0);
    exportPanelAccessoryAction();
}

bool RBExportAccessory::exportsPrintedPagesOnly(qint64 labelType)
{
    for (const qint64 type : { 5, 6, 7, 8, 17, 18 })
        if (labelType == type)
            return true;
    return false;
}

void RBExportAccessory::configureForLabelType(qint64 labelType)
{
    const bool pagesOnly = exportsPrintedPagesOnly(labelType);
    // The choice is forced before it is hidden, so sizeColumn() gives 1 for these types. Going
    // back to another type leaves printed pages checked.
    if (pagesOnly)
        _exportPanelSizeMatrix->button(1)->setChecked(true);
    _exportPanelSizeView->setVisible(!pagesOnly);
    setFixedHeight(pagesOnly ? shortHeight : tallHeight);
}

void RBExportAccessory::exportPanelAccessoryAction()
{
    const qint64 format = _exportPanelFormatPopup->currentIndex();
    // PDF and PNG need no text here, as the label is hidden for them below and simply keeps its
    // last wording.
    if (format == RBExportChoice::TIFF)
        _exportCompressionLabel->setText(text("Compression:"));
    else if (format == RBExportChoice::JPEG)
        _exportCompressionLabel->setText(text("Quality:"));
    _exportPanelResolutionPopup->setVisible(format != RBExportChoice::PDF);
    _exportPanelJPEGView->setVisible(format == RBExportChoice::JPEG);
    _exportPanelCompressionPopup->setVisible(format == RBExportChoice::TIFF);
    _exportCompressionLabel->setVisible(format == RBExportChoice::TIFF || format == RBExportChoice::JPEG);
}

RBExportChoice RBExportAccessory::choice() const
{
    RBExportChoice choice;
    // An empty selection has index -1, which the clamp turns into format 0.
    choice.format = RBExportChoice::Format(std::clamp<qint64>(_exportPanelFormatPopup->currentIndex(), 0, 3));
    choice.dotsPerInch = _exportPanelResolutionPopup->currentData().toLongLong();
    const int compression = _exportPanelCompressionPopup->currentIndex();
    // Index 0 and a missing selection (-1) both fall through to LZW.
    choice.compression = compression == 1 ? platform::TIFFCompression::PackBits
        : compression == 2                ? platform::TIFFCompression::None
                                          : platform::TIFFCompression::LZW;
    // The slider's 0 to 100 becomes 0.0 to 1.0, so the initial 70 gives 0.7.
    choice.jpegQuality = _exportPanelJPEGSlider->value() / 100.0;
    return choice;
}

qint64 RBExportAccessory::sizeColumn() const
{
    return _exportPanelSizeMatrix->checkedId();
}
