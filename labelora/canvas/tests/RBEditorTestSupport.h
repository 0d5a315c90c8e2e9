// A design editor shown in a stand-in document window, over a document of
// pages of 612 by 792 points with two layers, the second selected.
#pragma once

#include "labelora/canvas/RBEditController.h"
#include "labelora/canvas/RBEditorHost.h"
#include "labelora/canvas/RBGraphicView.h"
#include "labelora/canvas/tests/RBGraphicViewTestSupport.h"
#include "labelora/model/RBDocument.h"

#include "platform/foundation/UndoManager.h"

#include <QWidget>

#include <cmath>
#include <memory>

namespace editor_test {

using canvas_test::Box;

// The zoom factor of a slider value, as the document window computes it.
inline double zoomForSlider(double s)
{
    // With t = 12 - s this is 252 / (t² + t³). At s = 6, t is 6 and 36 + 216 = 252, so the zoom is
    // exactly 1. At s = 10 it is 252 / 12 = 21, and s must stay below 12, where the divisor
    // reaches 0.
    return 252 / (std::pow(12 - s, 2) + std::pow(12 - s, 3));
}

// Keeps slider, zoom and the editor's zoom in step, and records the other requests in public
// fields for tests to read.
class FakeHost : public RBEditorHost {
public:
    explicit FakeHost(RBDocument* document)
        : _document(document)
    {
        windowWidget.resize(800, 600);
        drawerHost.resize(200, 600);
    }
    RBDocument* document() const override { return _document; }
    double zoomFactor() const override { return zoom; }
    // The accessor is const but hands out a mutable widget, hence the cast; the widget stays owned
    // by this host.
    QWidget* window() const override { return const_cast<QWidget*>(&windowWidget); }
    void setZoomSliderValue(double value) override
    {
        slider = value;
        zoom = zoomForSlider(value);
        // The editor is set after construction, so a slider change before that is still recorded
        // here.
        if (editor)
            editor->setZoomFactor(zoom);
    }
    void zoomToActualSize() override
    {
        ++actualSizeCalls;
        // 6 is the slider value whose zoom is 1.
        setZoomSliderValue(6);
    }
    QWidget* drawerSuperview() const override { return const_cast<QWidget*>(&drawerHost); }
    void openDesignDrawer(bool open) override { drawerAreaOpen = open; }
    void updateDrawerWidth(qint64 index) override { sizedDrawers.append(index); }
    void selectPrefPaneNamed(const QString& name) override { prefPane = name; }

    RBEditController* editor = nullptr;
    double zoom = 1.0;
    double slider = 6;
    int actualSizeCalls = 0;
    bool drawerAreaOpen = true;
    QList<qint64> sizedDrawers;
    QString prefPane;
    QWidget windowWidget;
    QWidget drawerHost;

private:
    // Not owned; it must outlive the host.
    RBDocument* _document;
};

// A document of the given pages of 612 by 792 points, and its editor shown
// in the host's window.
struct EditorScene {
    explicit EditorScene(qint64 pages = 1)
    {
        document.dimensionInfo()[QStringLiteral("documentType")] = 0;
        document.dimensionInfo()[QStringLiteral("pageWidth")] = 612.0;
        document.dimensionInfo()[QStringLiteral("pageHeight")] = 792.0;
        document.setSelectedLayerIndex(1);
        // Starts at 1 because the document already has its first page: pages = 3 adds two.
        for (qint64 i = 1; i < pages; ++i)
            document.addPageWithGraphics(RBPage { RBLayer(), RBLayer() });
        // Set before the editor gets its host, so a zoom change asked for during setup reaches the
        // editor.
        host.editor = &editor;
        editor.setWindowController(&host);
        editor.showPageInView(&host.windowWidget, QRectF(0, 0, 800, 600));
        editor.setupForMultitextDocument();
        editor.updateView();
        // The open group is closed before the history is emptied, so a test's first undo can't
        // reach into this setup.
        document.undoManager()->closeAutomaticGroup();
        document.undoManager()->removeAllActions();
    }
    RBGraphicRef addBox(qint64 page, const QRectF& bounds = QRectF(10, 10, 50, 50))
    {
        auto box = std::make_shared<Box>();
        box->setBoundsNoOtherChanges(bounds);
        // Inserted at the front of layer 1, the layer selected above.
        document.insertGraphic(box, 0, 1, page);
        return box;
    }
    RBGraphicView* canvas(qint64 page) const { return editor.graphicViews().at(page); }

    // The order matters: the host takes the document's address, and destruction runs backwards, so
    // the editor goes while host and document still exist.
    RBDocument document;
    FakeHost host { &document };
    RBEditController editor;
};

} // namespace editor_test
