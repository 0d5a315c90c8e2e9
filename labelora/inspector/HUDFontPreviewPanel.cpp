/*
 * Keeps the font preview and the selected text in step, in both directions. updateFontPreviewTools
 * reads the font state from the font panel and pushes the sample string and font into the preview;
 * a signal from the preview runs fontPreviewDidChange, which writes the chosen font to the edited
 * text views or, when there are none, to the selected graphics. The flag _ignoreFontChanges keeps
 * the first path from setting off the second. The preview is made by the first update, so until
 * then layOut places the grip alone.
 */
#include "labelora/inspector/HUDFontPreviewPanel.h"

#include "labelora/inspector/HUDFontPanel.h"
#include "labelora/inspector/HUDResizeBox.h"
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

#include <QEvent>
#include <QPalette>
#include <QWidget>

HUDFontPreviewPanel::HUDFontPreviewPanel(HUDWindowController& controller, QWidget* view)
    : QObject(view)
    , _controller(controller)
    , _view(view)
{
    _resizeBox = new HUDResizeBox(view);
    view->installEventFilter(this);
    // The window is watched as well as the view, because a drag of the grip changes the window and
    // the view has to be resized to match.
    if (QWidget* window = controller.window())
        window->installEventFilter(this);
    layOut();
}

bool HUDFontPreviewPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Resize)
        return QObject::eventFilter(watched, event);
    if (watched == _view) {
        layOut();
    } else if (watched == _controller.window()
        && _controller.toolTag() == HUDWindowController::FontPreviewToolTag) {
        // The grip resized the window: the panel fills it below the title bar.
        const QWidget* window = _controller.window();
        // This brings a Resize event for _view itself, and the branch above then lays out the
        // preview and the grip.
        _view->resize(window->width(), window->height() - int(HUDWindowController::titleBarHeight));
    }
    return QObject::eventFilter(watched, event);
}

// The preview 12 points in from the left, 22 points narrower than the panel
// and 11 points short of its bottom, where the grip sits in the corner.
void HUDFontPreviewPanel::layOut()
{
    // A panel of 240 by 200 gives a preview of 218 by 189 starting at x 12, which leaves 10 points
    // free on the right.
    if (_fontPreviewController)
        _fontPreviewController->view()->setGeometry(12, 0, _view->width() - 22, _view->height() - 11);
    _resizeBox->move(_view->width() - _resizeBox->width(), _view->height() - _resizeBox->height());
    // The preview becomes a child of the view after the grip does and would otherwise be stacked
    // above it.
    _resizeBox->raise();
}

void HUDFontPreviewPanel::makePreviewController()
{
    _fontPreviewController = new QKFontPreviewViewController(QStringLiteral("HUDFontPreviewView"), this);
    QWidget* preview = _fontPreviewController->view();
    preview->setParent(_view);
    // Labels white on the dark panel.
    QPalette colors = preview->palette();
    colors.setColor(QPalette::WindowText, Qt::white);
    preview->setPalette(colors);
    preview->show();
    layOut();
    QObject::connect(_fontPreviewController, &QKFontPreviewViewController::selectedFontChanged, this,
        [this] { fontPreviewDidChange(); });
    QObject::connect(_fontPreviewController, &QKFontPreviewViewController::previewFontSizeChanged, this,
        [this] { fontPreviewDidChange(); });
    // Asks for a new sample string, so that the update that made the preview goes on to fill it
    // from the selected text.
    _controller.reloadFontPreviewString(true);
}

void HUDFontPreviewPanel::updateFontPreviewTools()
{
    if (!_fontPreviewController)
        makePreviewController();
    const HUDFontPanel::FontState state = _controller.fontPanel()->selectedFontState();
    // With no selected text the request stays open, and a later update that finds some fulfils it.
    if (!state.selectedString.isEmpty() && _controller.reloadsFontPreviewString()) {
        _fontPreviewController->setPreviewString(state.selectedString);
        _controller.reloadFontPreviewString(false);
    }
    if (state.font) {
        // A change signal raised by setSelectedFont must not count as a choice by the user: the
        // handler would write the font just read back into the text and name an undo action for
        // it.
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
    // Text being edited comes first; the selected graphics are changed only when no view is being
    // edited.
    const QList<platform::TextView*> views = editedTextViews(_controller.textViews());
    if (!views.isEmpty()) {
        for (platform::TextView* view : views) {
            // Taken before the text changes and put back afterwards with only the font replaced,
            // so that the other typing attributes survive.
            QVariantMap typing = view->typingAttributes();
            const platform::Range range = view->rangeForUserCharacterAttributeChange();
            // At a bare insertion point the range is empty and only the typing attributes take the
            // font. The absent replacement string announces a change of attributes alone, and
            // didChangeText closes a change that the view has allowed.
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
            // The storage was changed in place, so the graphic is given a fresh AttributedString
            // built from it.
            text.graphic->setContents(platform::AttributedString(*text.text));
        }
        if (platform::UndoManager* undo = _controller.windowWillReturnUndoManager())
            undo->setActionName(setFont);
    }
    platform::FontManager::sharedFontManager().setSelectedFont(font, false);
}
