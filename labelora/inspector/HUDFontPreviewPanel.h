// The inspector's font preview panel: the font preview shows the selected
// text as its sample and the text's font; a font chosen in it is applied to
// the edited text or to every selected text.
#pragma once

#include <QObject>
#include <QPointer>

class HUDWindowController;
class QKFontPreviewViewController;
class QWidget;

class HUDFontPreviewPanel : public QObject {
public:
    HUDFontPreviewPanel(HUDWindowController& controller, QWidget* view);

    void updateFontPreviewTools();
    // The preview's font or size changed.
    void fontPreviewDidChange();
    QKFontPreviewViewController* fontPreviewController() const { return _fontPreviewController; }

private:
    void makePreviewController();

    HUDWindowController& _controller;
    QWidget* _view;
    QKFontPreviewViewController* _fontPreviewController = nullptr;
    bool _ignoreFontChanges = false;
};
