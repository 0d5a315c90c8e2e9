// The floating inspector, as the design editor calls it: refreshed from a
// canvas's selection, placed under it, and told of the text views that its
// text tools act on.
#pragma once

#include <QList>

class QWidget;
class RBGraphicView;

namespace platform {
class TextView;
}

class HUDWindowController {
public:
    // The tool tag of the crop tool's panel.
    static constexpr qint64 CropToolTag = 19;

    virtual ~HUDWindowController() = default;

    // Takes the canvas's selection and rebuilds, shows, places or hides the
    // inspector; null forgets the canvas.
    virtual void updateFromGraphicView(RBGraphicView* view) { _graphicView = view; }
    // The canvas of the last refresh.
    RBGraphicView* graphicView() const { return _graphicView; }
    // Refreshes the shown tool panel from the selection.
    virtual void updateSelectedTools() { }
    // Moves the inspector under the selection (not when frozen, stand-alone or
    // with nothing selected).
    virtual void centerWindowUnderSelectedGraphics() { }
    // The tool tag of the panel shown.
    virtual qint64 selectedToolsTag() const { return 0; }
    // The text views the text tools act on.
    virtual void addTextView(platform::TextView* view) { }
    virtual void clearTextViews() { }
    // Refresh the text panels from the text selection.
    virtual void updateFontTools() { }
    virtual void updateFontPreviewTools() { }
    virtual void updateTypographyTools() { }
    // Forgets the canvas and the selection and hides.
    virtual void resetAndHide() { _graphicView = nullptr; }
    virtual QWidget* window() const { return nullptr; }

private:
    RBGraphicView* _graphicView = nullptr;
};

// The Smart Inspector, or null; and the stand-alone inspectors in the order
// they were opened. Neither owns them.
extern HUDWindowController* RBSmartInspectorController;
extern QList<HUDWindowController*> RBStandaloneInspectors;

// Every inspector: the Smart Inspector first, then each stand-alone one.
QList<HUDWindowController*> RBAllInspectors();
