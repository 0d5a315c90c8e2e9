// The base of a block's content.
#include "frameworks/QKDataModelGUI/LWBlockContentViewController.h"

#include "frameworks/QKDataModelGUI/LWBlockHolderView.h"
#include "frameworks/QKDataModelGUI/LWBlockHolderViewController.h"
#include "frameworks/QKDataModelGUI/LWBlockView.h"
#include "frameworks/QKDataModelGUI/LWTheme.h"

#include "platform/foundation/NotificationCenter.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTextEdit>

const QString LWBlockViewRecordWasUpdatedNotification
    = QStringLiteral("LWBlockViewRecordWasUpdatedNotification");
const QString LWBlockViewSummaryImageNeedsUpdateNotification
    = QStringLiteral("LWBlockViewSummaryImageNeedsUpdateNotification");
const QString LWBlockViewSummaryPropertyNeedsUpdateNotification
    = QStringLiteral("LWBlockViewSummaryPropertyNeedsUpdateNotification");
const QString LWBlockViewPropertyKey = QStringLiteral("Property");

LWBlockContentViewController::LWBlockContentViewController(QObject* parent)
    : QObject(parent)
{
}

LWBlockContentViewController::~LWBlockContentViewController() = default;

QWidget* LWBlockContentViewController::view()
{
    if (!_view) {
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
    static const LWTheme defaultTheme;
    return defaultTheme;
}

const LWCardSettings& LWBlockContentViewController::settings() const
{
    LWBlockHolderView* holder = blockHolderView();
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
}

void LWBlockContentViewController::setEnabled(bool enabled)
{
    _enabled = enabled;
    if (!_view)
        return;
    for (QWidget* child : _view->findChildren<QWidget*>())
        child->setEnabled(enabled);
}

void LWBlockContentViewController::setZoomFactor(double zoom)
{
    _zoomFactor = zoom;
}

QWidget* LWBlockContentViewController::initialKeyView()
{
    if (!_view)
        return nullptr;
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
    for (QWidget* child : _view->findChildren<QWidget*>()) {
        if (child->focusPolicy() & Qt::TabFocus && child->isEnabled() && !child->isHidden())
            last = child;
    }
    return last;
}

void LWBlockContentViewController::setRecordValue(const QVariant& value, const QString& property)
{
    if (!_representedObject)
        return;
    _representedObject->setValue(value, property);
    postRecordWasUpdated(property);
}

void LWBlockContentViewController::postRecordWasUpdated(const QString& property)
{
    auto& center = platform::NotificationCenter::defaultCenter();
    const void* poster = blockHolderView();
    center.postNotification(LWBlockViewRecordWasUpdatedNotification, poster);
    center.postNotification(
        LWBlockViewSummaryPropertyNeedsUpdateNotification, poster, { { LWBlockViewPropertyKey, property } });
}
