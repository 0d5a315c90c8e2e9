// The inspector's font preview panel: the font preview shows the selected
// text as its sample and the text's font; a font chosen in it is applied to
// the edited text or to every selected text.
#pragma once

#include <QObject>
#include <QPointer>

class HUDResizeBox;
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
    HUDResizeBox* resizeBox() const { return _resizeBox; }

protected:
    // The preview and the grip follow the panel's size.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makePreviewController();
    void layOut();

    HUDWindowController& _controller;
    QWidget* _view;
    QKFontPreviewViewController* _fontPreviewController = nullptr;
    HUDResizeBox* _resizeBox = nullptr;
    bool _ignoreFontChanges = false;
};
