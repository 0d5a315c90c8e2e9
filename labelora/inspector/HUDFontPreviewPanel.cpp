#include "labelora/inspector/HUDFontPreviewPanel.h"

#include "labelora/inspector/HUDFontPanel.h"
#include "labelora/inspector/HUDTextTarget.h"
#include "labelora/inspector/HUDWindowController.h"
#include "labelora/model/RBTextArea.h"

#include "frameworks/VARureru/QKFontPreviewViewController.h"

#include "platform/foundation/StringTable.h"
#include "platform/foundation/UndoManager.h"
#include "platform/text/FontManager.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextStorage.h"
#include "platform/text/TextView.h"

#include <QWidget>

HUDFontPreviewPanel::HUDFontPreviewPanel(HUDWindowController& controller, QWidget* view)
    : QObject(view)
    , _controller(controller)
    , _view(view)
{
}

void HUDFontPreviewPanel::makePreviewController()
{
    _fontPreviewController = new QKFontPreviewViewController(QStringLiteral("HUDFontPreviewView"), this);
    QWidget* preview = _fontPreviewController->view();
    preview->setParent(_view);
    preview->setGeometry(12, 11, _view->width() - 22, _view->height() - 11);
    preview->show();
    QObject::connect(_fontPreviewController, &QKFontPreviewViewController::selectedFontChanged, this,
        [this] { fontPreviewDidChange(); });
    QObject::connect(_fontPreviewController, &QKFontPreviewViewController::previewFontSizeChanged, this,
        [this] { fontPreviewDidChange(); });
    _controller.reloadFontPreviewString(true);
}

void HUDFontPreviewPanel::updateFontPreviewTools()
{
    if (!_fontPreviewController)
        makePreviewController();
    const HUDFontPanel::FontState state = _controller.fontPanel()->selectedFontState();
    if (!state.selectedString.isEmpty() && _controller.reloadsFontPreviewString()) {
        _fontPreviewController->setPreviewString(state.selectedString);
        _controller.reloadFontPreviewString(false);
    }
    if (state.font) {
        _ignoreFontChanges = true;
        _fontPreviewController->setSelectedFont(*state.font);
        _ignoreFontChanges = false;
    }
}

void HUDFontPreviewPanel::fontPreviewDidChange()
{
    if (_ignoreFontChanges || !_fontPreviewController->selectedFont())
        return;
    const platform::Font font = *_fontPreviewController->selectedFont();
    HUDFontPanel* fonts = _controller.fontPanel();
    const QString setFont
        = platform::localizedString(QStringLiteral("Set Font"), QStringLiteral("UndoStrings"));
    const QList<platform::TextView*> views = editedTextViews(_controller.textViews());
    if (!views.isEmpty()) {
        for (platform::TextView* view : views) {
            QVariantMap typing = view->typingAttributes();
            const platform::Range range = view->rangeForUserCharacterAttributeChange();
            if (range.length > 0 && view->shouldChangeTextInRange(range, std::nullopt)) {
                fonts->setFontForText(view->textStorage()->shared_from_this(), range, font);
                view->didChangeText();
            }
            if (platform::UndoManager* undo = view->undoManager())
                undo->setActionName(setFont);
            typing.insert(platform::FontAttributeName, font.attributeValue());
            view->setTypingAttributes(typing);
        }
    } else {
        for (const HUDTextGraphic& text : textGraphics(_controller.selectedGraphics())) {
            fonts->setFontForText(text.text, { 0, text.text->length() }, font);
            text.graphic->setContents(platform::AttributedString(*text.text));
        }
        if (platform::UndoManager* undo = _controller.windowWillReturnUndoManager())
            undo->setActionName(setFont);
    }
    platform::FontManager::sharedFontManager().setSelectedFont(font, false);
}
