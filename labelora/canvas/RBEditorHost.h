// What the design editor asks of the document window controller that owns it:
// besides what every canvas asks (document, zoom factor, text mode), the zoom
// slider, the drawer area and the window.
#pragma once

#include "labelora/canvas/RBGraphicView.h"

#include <QString>

class QWidget;

class RBEditorHost : public RBGraphicView::WindowController {
public:
    // The document window.
    virtual QWidget* window() const = 0;
    // Sets the zoom slider and applies its zoom (which calls the editor's
    // setZoomFactor back).
    virtual void setZoomSliderValue(double value) = 0;
    // Slider 6, zoom factor 1.0.
    virtual void zoomToActualSize() = 0;
    // The view that hosts the drawers' views.
    virtual QWidget* drawerSuperview() const = 0;
    // Opens or closes the drawer area.
    virtual void openDesignDrawer(bool open) = 0;
    // Gives the drawer area the stored width of drawer 0 to 3.
    virtual void updateDrawerWidth(qint64 index) = 0;
    // Opens the preferences window on the named pane.
    virtual void selectPrefPaneNamed(const QString& name) { }
    // Enters or leaves the editing of a curve's points.
    virtual void setBezierMode(bool on) { }
};
