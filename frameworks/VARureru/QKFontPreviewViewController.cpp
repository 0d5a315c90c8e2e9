/*
 * Collects the faces of the installed families once, at construction, into _rows and shows them in
 * a list whose row numbers are the indexes of _rows. The view is built on first use; the setters
 * also work before that and then only keep their state. Clicks go through chooseRow, slider moves
 * through setPreviewFontSize and outside fonts through setSelectedFont. These emit the signals
 * themselves, because the list and the slider are updated with their own signals blocked.
 */
#include "frameworks/VARureru/QKFontPreviewViewController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Rows are drawn at this size whatever the preview size, so that many fit.
constexpr double rowFontSize = 16;

} // namespace

QKFontPreviewViewController::QKFontPreviewViewController(const QString& nibName, QObject* parent)
    : QObject(parent)
    , _nibName(nibName)
{
    platform::FontManager& fonts = platform::FontManager::sharedFontManager();
    QStringList families = fonts.availableFontFamilies();
    // Only the families are sorted; the faces of one family keep the order the font manager gives
    // them in.
    std::sort(families.begin(), families.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString& family : families)
        for (const platform::FontMember& member : fonts.availableMembersOfFontFamily(family))
            _rows.append({ family, member });
}

QKFontPreviewViewController::~QKFontPreviewViewController()
{
    // A view placed in a parent is deleted by that parent, and the QPointer is null if that has
    // already happened; only a view that was never placed is deleted here.
    if (_view && !_view->parent())
        delete _view;
}

QWidget* QKFontPreviewViewController::view()
{
    if (!_view)
        makeView();
    return _view;
}

void QKFontPreviewViewController::makeView()
{
    _view = new QWidget;
    _view->setObjectName(_nibName);
    auto* layout = new QVBoxLayout(_view);
    layout->setContentsMargins(0, 0, 0, 0);
    _sampleField = new QLineEdit(_view);
    _sampleField->setPlaceholderText(tr("Sample text"));
    layout->addWidget(_sampleField);
    _fontList = new QListWidget(_view);
    _fontList->setUniformItemSizes(false);
    layout->addWidget(_fontList, 1);
    auto* sizeRow = new QHBoxLayout;
    _sizeSlider = new QSlider(Qt::Horizontal, _view);
    _sizeSlider->setRange(int(minimumPreviewFontSize), int(maximumPreviewFontSize));
    _sizeSlider->setValue(int(_previewFontSize));
    _sizeLabel = new QLabel(_view);
    _sizeLabel->setMinimumWidth(40);
    sizeRow->addWidget(_sizeSlider, 1);
    sizeRow->addWidget(_sizeLabel);
    layout->addLayout(sizeRow);
    fillList();
    // The size is unchanged here, so this only sets the slider and writes the label ("24 pt" by
    // default) and emits nothing.
    setPreviewFontSize(_previewFontSize);

    // textEdited comes from typing only, so the setText in setPreviewString does not run this.
    connect(_sampleField, &QLineEdit::textEdited, this, [this](const QString& text) {
        _previewString = text;
        fillList();
    });
    connect(_fontList, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { chooseRow(_fontList->row(item)); });
    connect(_sizeSlider, &QSlider::valueChanged, this, [this](int value) {
        if (!_settingFromOutside)
            setPreviewFontSize(value);
    });
}

QString QKFontPreviewViewController::sampleText(const Row& row) const
{
    // Family "Serif" with face "Bold" gives "Serif Bold"; a sample text is put in front of that
    // name, after which a dash follows.
    const QString name = row.family + QLatin1Char(' ') + row.member.faceName;
    return _previewString.isEmpty() ? name : _previewString + QStringLiteral("  \u2014 ") + name;
}

void QKFontPreviewViewController::fillList()
{
    if (!_fontList)
        return;
    const QSignalBlocker blocker(_fontList);
    // Read before clear(), which drops the current row. _rows does not change after construction,
    // so the same number still means the same face, and -1 stays no selection.
    const int current = _fontList->currentRow();
    _fontList->clear();
    for (const Row& row : _rows) {
        auto* item = new QListWidgetItem(sampleText(row), _fontList);
        item->setFont(platform::Font::fontWithName(row.member.fontName, rowFontSize).qfont());
        item->setToolTip(row.member.fontName);
    }
    _fontList->setCurrentRow(current);
}

void QKFontPreviewViewController::setPreviewString(const QString& text)
{
    _previewString = text;
    if (_sampleField)
        _sampleField->setText(text);
    fillList();
}

void QKFontPreviewViewController::selectRowOfFont(const platform::Font& font)
{
    if (!_fontList)
        return;
    const QSignalBlocker blocker(_fontList);
    for (int i = 0; i < _rows.size(); ++i) {
        if (_rows.at(i).member.fontName == font.fontName()) {
            _fontList->setCurrentRow(i);
            _fontList->scrollToItem(_fontList->item(i));
            return;
        }
    }
    // No face has this font's name, so the old selection must not stay.
    _fontList->setCurrentRow(-1);
}

void QKFontPreviewViewController::setSelectedFont(const platform::Font& font)
{
    _selectedFont = font;
    selectRowOfFont(font);
    // The flag keeps setPreviewFontSize from resizing the font just given: one of 200 pt keeps its
    // size while the preview stops at 144. Observers hear of the size first, then of the font.
    if (font.pointSize() != _previewFontSize) {
        _settingFromOutside = true;
        setPreviewFontSize(font.pointSize());
        _settingFromOutside = false;
    }
    emit selectedFontChanged();
}

void QKFontPreviewViewController::setPreviewFontSize(double size)
{
    size = std::clamp(size, minimumPreviewFontSize, maximumPreviewFontSize);
    const bool changed = size != _previewFontSize;
    _previewFontSize = size;
    if (_sizeSlider) {
        // The slider holds whole numbers only. For 12.5 it shows 13 while the label says "12.5
        // pt"; without the blocker the 13 would come back through valueChanged and replace the
        // 12.5.
        const QSignalBlocker blocker(_sizeSlider);
        _sizeSlider->setValue(int(std::lround(size)));
        _sizeLabel->setText(QString::number(size) + QStringLiteral(" pt"));
    }
    if (!changed)
        return;
    // The selected font follows the new size, but only previewFontSizeChanged is emitted for it.
    if (_selectedFont && !_settingFromOutside)
        _selectedFont = _selectedFont->fontWithSize(size);
    emit previewFontSizeChanged();
}

void QKFontPreviewViewController::chooseRow(int row)
{
    if (row < 0 || row >= _rows.size())
        return;
    _selectedFont = platform::Font::fontWithName(_rows.at(row).member.fontName, _previewFontSize);
    selectRowOfFont(*_selectedFont);
    emit selectedFontChanged();
}
