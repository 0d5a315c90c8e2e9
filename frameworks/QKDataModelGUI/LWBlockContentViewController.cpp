// The base of a block's content.
#include "frameworks/QKDataModelGUI/LWBlockContentViewController.h"

#include "frameworks/QKDataModelGUI/LWBlockHolderView.h"
#include "frameworks/QKDataModelGUI/LWBlockHolderViewController.h"
#include "frameworks/QKDataModelGUI/LWBlockView.h"
#include "frameworks/QKDataModelGUI/LWTheme.h"

#include "platform/foundation/NotificationCenter.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

// Gives a block a view made on first use and carries the record, the editable and enabled flags
// and the zoom into it. Flags set before the view exists are only remembered, and view() applies
// them after loadView has built the controls. Edits go through setRecordValue, which writes to the
// record first and then posts the notifications with the holder view as their object. Theme and
// settings come from the holder when the block sits in a card, else from shared defaults.
const QString LWBlockViewRecordWasUpdatedNotification
    = QStringLiteral("LWBlockViewRecordWasUpdatedNotification");
const QString LWBlockViewSummaryImageNeedsUpdateNotification
    = QStringLiteral("LWBlockViewSummaryImageNeedsUpdateNotification");
const QString LWBlockViewSummaryPropertyNeedsUpdateNotification
    = QStringLiteral("LWBlockViewSummaryPropertyNeedsUpdateNotification");
const QString LWBlockViewPropertyKey = QStringLiteral("Property");

void lwApplyZoom(QWidget* root, double zoom)
{
    // Widgets do not scale through their bounds: fonts and spacing do, from
    // the sizes they had at zoom 1.
    static const char* const baseFontKey = "lwBaseFont";
    static const char* const baseSpacingKey = "lwBaseSpacing";
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        QVariant base = widget->property(baseFontKey);
        if (!base.isValid()) {
            base = widget->font();
            widget->setProperty(baseFontKey, base);
        }
        QFont font = base.value<QFont>();
        // A font sized in pixels reports a point size of -1 and is left alone; the others do not
        // go below 1 point.
        if (font.pointSizeF() > 0)
            font.setPointSizeF(std::max(1.0, font.pointSizeF() * zoom));
        if (widget->font() != font)
            widget->setFont(font);
    }
    for (QLayout* layout : root->findChildren<QLayout*>()) {
        QVariant base = layout->property(baseSpacingKey);
        if (!base.isValid()) {
            base = layout->spacing();
            layout->setProperty(baseSpacingKey, base);
        }
        // Rounded down from the kept base, so repeated zooming does not drift: a base of 2 gives 3
        // at zoom 1.5 and 2 at zoom 1.25. A negative base, which a grid with unequal row and
        // column spacing reports, is left alone.
        const int spacing = int(std::floor(zoom * base.toInt()));
        if (base.toInt() >= 0 && layout->spacing() != spacing)
            layout->setSpacing(spacing);
    }
}

LWBlockContentViewController::LWBlockContentViewController(QObject* parent)
    : QObject(parent)
{
}

LWBlockContentViewController::~LWBlockContentViewController() = default;

QWidget* LWBlockContentViewController::view()
{
    if (!_view) {
        // Set before loadView runs, so a call to view() from inside it returns this widget instead
        // of building a second one. The parent may still be null; setBlockView supplies it later.
        _view = new QWidget(_blockView);
        loadView(_view);
        setEditable(_editable);
        setEnabled(_enabled);
    }
    return _view;
}

void LWBlockContentViewController::loadView(QWidget*)
{
}

void LWBlockContentViewController::setRepresentedObject(const QKRecordRef& record)
{
    _representedObject = record;
    // A null record, or one without a library, leaves the last library standing.
    if (record && record->library())
        _lastLibrary = record->library();
}

LWBlockView* LWBlockContentViewController::blockView() const
{
    return _blockView;
}

void LWBlockContentViewController::setBlockView(LWBlockView* blockView)
{
    _blockView = blockView;
    // A null block view leaves the widget under its old parent.
    if (_view && blockView && _view->parentWidget() != blockView)
        _view->setParent(blockView);
}

LWBlockHolderView* LWBlockContentViewController::blockHolderView() const
{
    return _blockView ? _blockView->blockHolderView() : nullptr;
}

const LWTheme& LWBlockContentViewController::theme() const
{
    if (LWBlockHolderView* holder = blockHolderView())
        return holder->theme();
    // Static, because the caller gets a reference that must outlive this call.
    static const LWTheme defaultTheme;
    return defaultTheme;
}

const LWCardSettings& LWBlockContentViewController::settings() const
{
    LWBlockHolderView* holder = blockHolderView();
    // A holder that has no controller yet also gets the defaults.
    if (holder && holder->controller())
        return holder->controller()->settings();
    static const LWCardSettings defaultSettings;
    return defaultSettings;
}

void LWBlockContentViewController::setEditable(bool editable)
{
    _editable = editable;
    if (!_view)
        return;
    for (QLineEdit* field : _view->findChildren<QLineEdit*>())
        field->setReadOnly(!editable);
    for (QTextEdit* text : _view->findChildren<QTextEdit*>())
        text->setReadOnly(!editable);
    for (QPlainTextEdit* text : _view->findChildren<QPlainTextEdit*>())
        text->setReadOnly(!editable);
    // Buttons have no read-only state, so they are disabled instead, and they come back only if
    // the block is enabled too.
    for (QAbstractButton* button : _view->findChildren<QAbstractButton*>())
        button->setEnabled(editable && _enabled);
}

void LWBlockContentViewController::setEnabled(bool enabled)
{
    _enabled = enabled;
    if (!_view)
        return;
    // This switches the buttons on as well, so the loop below must follow it to keep those of a
    // read-only block off.
    for (QWidget* child : _view->findChildren<QWidget*>())
        child->setEnabled(enabled);
    for (QAbstractButton* button : _view->findChildren<QAbstractButton*>())
        button->setEnabled(enabled && _editable);
}

void LWBlockContentViewController::setZoomFactor(double zoom)
{
    _zoomFactor = zoom;
    if (_view)
        lwApplyZoom(_view, zoom);
}

QWidget* LWBlockContentViewController::initialKeyView()
{
    if (!_view)
        return nullptr;
    // The order is that of the widget tree, not of the layout.
    for (QWidget* child : _view->findChildren<QWidget*>()) {
        if (child->focusPolicy() & Qt::TabFocus && child->isEnabled() && !child->isHidden())
            return child;
    }
    return nullptr;
}

QWidget* LWBlockContentViewController::lastKeyView()
{
    if (!_view)
        return nullptr;
    QWidget* last = nullptr;
    // Runs to the end, so the last match wins.
    for (QWidget* child : _view->findChildren<QWidget*>()) {
        if (child->focusPolicy() & Qt::TabFocus && child->isEnabled() && !child->isHidden())
            last = child;
    }
    return last;
}

void LWBlockContentViewController::setRecordValue(const QVariant& value, const QString& property)
{
    // Without a record nothing is written and no notification goes out.
    if (!_representedObject)
        return;
    _representedObject->setValue(value, property);
    postRecordWasUpdated(property);
}

// The general notice goes out first, then the one naming the property. Outside a card the poster
// is null.
void LWBlockContentViewController::postRecordWasUpdated(const QString& property)
{
    auto& center = platform::NotificationCenter::defaultCenter();
    const void* poster = blockHolderView();
    center.postNotification(LWBlockViewRecordWasUpdatedNotification, poster);
    center.postNotification(
        LWBlockViewSummaryPropertyNeedsUpdateNotification, poster, { { LWBlockViewPropertyKey, property } });
}

LWBlockContentViewController::RowGrid LWBlockContentViewController::addRowGrid(
    QWidget* view, int stretchColumn)
{
    // Made with the view as its parent, the column becomes the view's layout, so the view must not
    // have one yet. Callers can add more items below the grid through the returned column.
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* rows = new QGridLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setHorizontalSpacing(4);
    rows->setVerticalSpacing(2);
    rows->setColumnStretch(stretchColumn, 1);
    column->addLayout(rows);
    return { column, rows };
}
