// One block of a contact card.
#include "frameworks/QKDataModelGUI/LWBlockView.h"

#include "frameworks/QKDataModelGUI/LWBlockContentViewController.h"
#include "frameworks/QKDataModelGUI/LWBlockHolderView.h"
#include "frameworks/QKDataModelGUI/LWTheme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

// The title row holds the disclosure, the title, which takes the spare width, and the mark;
// setContentViewController() later adds the content view below it. The button starts checked with
// a down arrow to agree with _expanded, which starts true.
LWBlockView::LWBlockView(QWidget* parent)
    : QWidget(parent)
    , _disclosure(new QToolButton(this))
    , _titleLabel(new QLabel(this))
    , _markLabel(new QLabel(this))
    , _layout(new QVBoxLayout(this))
{
    _disclosure->setObjectName(QStringLiteral("disclosure"));
    _disclosure->setArrowType(Qt::DownArrow);
    _disclosure->setAutoRaise(true);
    _disclosure->setCheckable(true);
    _disclosure->setChecked(true);
    // The icon size here and the title font below are kept unscaled, so that showTitleFont() can
    // work each zoom out from them instead of from an already scaled value.
    _disclosureIconSize = _disclosure->iconSize();
    _titleLabel->setObjectName(QStringLiteral("blockTitle"));
    _titleFont = _titleLabel->font();
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->addWidget(_disclosure);
    titleRow->addWidget(_titleLabel, 1);
    _markLabel->setObjectName(QStringLiteral("mark"));
    _markLabel->hide();
    titleRow->addWidget(_markLabel);
    _layout->setContentsMargins(4, 2, 4, 4);
    _layout->setSpacing(2);
    _layout->addLayout(titleRow);
    // A click arrives in setExpanded() through this signal, and so does the setChecked() call made
    // there.
    connect(_disclosure, &QToolButton::toggled, this, &LWBlockView::setExpanded);
}

LWBlockView::~LWBlockView() = default;

QString LWBlockView::title() const
{
    return _titleLabel->text();
}

void LWBlockView::setTitle(const QString& title)
{
    _titleLabel->setText(title);
}

void LWBlockView::setExpanded(bool expanded)
{
    // This test also ends the loop with the button: setChecked() below emits toggled, which calls
    // back here with the value already stored.
    if (_expanded == expanded)
        return;
    // Must be stored before setChecked(), or the nested call would pass the test above and
    // expandedChanged would be emitted twice for one change.
    _expanded = expanded;
    _disclosure->setChecked(expanded);
    _disclosure->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    if (_content && _content->isViewLoaded())
        _content->view()->setVisible(expanded);
    emit expandedChanged(expanded);
}

void LWBlockView::setContentViewController(std::unique_ptr<LWBlockContentViewController> controller)
{
    // The old view is reached through its controller, so it is deleted before the move below
    // destroys that controller. Deleting the widget also takes it out of the layout.
    if (_content && _content->isViewLoaded())
        delete _content->view();
    _content = std::move(controller);
    if (!_content)
        return;
    // The controller is told its block before its view is first asked for. The expanded and
    // editable states are applied afterwards, as they may have been set while there was no
    // content.
    _content->setBlockView(this);
    QWidget* view = _content->view();
    _layout->addWidget(view);
    view->setVisible(_expanded);
    _content->setEditable(_editable);
}

// Walks up the parent chain, so widgets may lie between the block and its holder. The result is
// null while the block is not inside a holder.
LWBlockHolderView* LWBlockView::blockHolderView() const
{
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* holder = qobject_cast<LWBlockHolderView*>(up))
            return holder;
    }
    return nullptr;
}

void LWBlockView::setEditable(bool editable)
{
    // Kept even without content, for setContentViewController() to pass on.
    _editable = editable;
    if (_content)
        _content->setEditable(editable);
}

void LWBlockView::setEnabled(bool enabled)
{
    // QWidget::setEnabled() is not virtual, so a call through a QWidget pointer runs only the base
    // version and skips the steps below.
    QWidget::setEnabled(enabled);
    // Sets the state on each descendant, the disclosure included, and overrides what it had of its
    // own. The controller is called last and so has the final word on its controls.
    for (QWidget* child : findChildren<QWidget*>())
        child->setEnabled(enabled);
    if (_content)
        _content->setEnabled(enabled);
}

void LWBlockView::setMark(Mark mark)
{
    _mark = mark;
    // With Mark::None the label is hidden, so the bullet and the orange it still receives below
    // are not seen.
    _markLabel->setVisible(mark != Mark::None);
    _markLabel->setText(mark == Mark::Added ? QStringLiteral("+") : QStringLiteral("\u2022"));
    QPalette palette = _markLabel->palette();
    palette.setColor(
        QPalette::WindowText, mark == Mark::Added ? QColor(0x2E, 0x9B, 0x2E) : QColor(0xE0, 0x80, 0x10));
    _markLabel->setPalette(palette);
}

void LWBlockView::applyTheme(const LWTheme& theme)
{
    // Disabled text stays dimmed towards the block's colour.
    const QColor background = theme.blockBackgroundColor();
    // Averages each channel with the background: black text on white gives 0.5 in all three, a mid
    // grey. The result is opaque, as alpha is not passed on.
    const auto dimmed = [&](const QColor& color) {
        return QColor::fromRgbF((color.redF() + background.redF()) / 2,
            (color.greenF() + background.greenF()) / 2, (color.blueF() + background.blueF()) / 2);
    };
    QPalette palette = this->palette();
    // White fields unless the theme's field text reads better on the block's colour.
    const auto lightness = [](const QColor& color) { return color.toHsl().lightnessF(); };
    // Compares the text's distance in lightness from the background with its distance from white.
    // Text at 0.9 on a background at 0.2 gives 0.7 against 0.1, so the background is used; text at
    // 0 on 0.8 gives 0.8 against 1.0, so the fields are white. A tie also gives white.
    const QColor base = std::abs(lightness(theme.fieldFontColor()) - lightness(background))
            > std::abs(lightness(theme.fieldFontColor()) - 1.0)
        ? background
        : QColor(Qt::white);
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        const bool disabled = group == QPalette::Disabled;
        palette.setColor(group, QPalette::Window, background);
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(
            group, QPalette::WindowText, disabled ? dimmed(theme.labelFontColor()) : theme.labelFontColor());
        palette.setColor(
            group, QPalette::Text, disabled ? dimmed(theme.fieldFontColor()) : theme.fieldFontColor());
        palette.setColor(group, QPalette::PlaceholderText, dimmed(theme.fieldFontColor()));
    }
    setPalette(palette);
    setAutoFillBackground(true);
    // Read after setPalette(), so the title starts from the block's new colours. Setting the
    // colour without a group covers all three, which leaves the title undimmed in a disabled
    // block.
    QPalette title = _titleLabel->palette();
    title.setColor(QPalette::WindowText, theme.titleFontColor());
    _titleLabel->setPalette(title);
    // Stored unscaled; showTitleFont() applies the current zoom, so theme and zoom can be set in
    // either order.
    _titleFont = theme.titleFont();
    showTitleFont();
    // Check boxes are controls, not labels: their text reads as a field's.
    for (QCheckBox* box : findChildren<QCheckBox*>()) {
        QPalette boxPalette = palette;
        for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
            boxPalette.setColor(group, QPalette::WindowText, palette.color(group, QPalette::Text));
        box->setPalette(boxPalette);
    }
}

void LWBlockView::setZoomFactor(double zoom)
{
    _zoomFactor = zoom;
    showTitleFont();
    if (_content)
        _content->setZoomFactor(zoom);
}

void LWBlockView::showTitleFont()
{
    QFont font = _titleFont;
    // A QFont is sized in points or in pixels, and the unused one reads as -1. Points keep their
    // fraction, so 10 at 1.25 becomes 12.5; pixels are whole, so 13 at 1.25 becomes 16. The floor
    // of 1 keeps the size positive, as Qt requires.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(std::max(1.0, font.pointSizeF() * _zoomFactor));
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::floor(font.pixelSize() * _zoomFactor))));
    _titleLabel->setFont(font);
    // The height serves for both sides, so the icon is square: 16 at 1.5 becomes 24.
    const int side = std::max(1, int(std::floor(_disclosureIconSize.height() * _zoomFactor)));
    _disclosure->setIconSize(QSize(side, side));
}
