// What the panel tests share: a real canvas over a document, a stand-alone
// inspector following it, and the application's resources.
#pragma once

#include "labelora/canvas/tests/RBGraphicViewTestSupport.h"
#include "labelora/inspector/HUDWindow.h"
#include "labelora/inspector/HUDWindowController.h"
#include "labelora/model/RBImage.h"
#include "labelora/model/RBPlainShapes.h"

#include "platform/appkit/Alert.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/ImageResources.h"

#include <QDir>

#include <memory>

namespace panel_test {

inline QString resourceFolder()
{
    return QDir::cleanPath(QStringLiteral(SUITE_TEST_DATA_DIR "/../../../resources"));
}

// The application's string tables and images for the time of a test.
struct ShippedResources {
    ShippedResources()
    {
        platform::Bundle::setMainBundle(platform::Bundle::withPath(resourceFolder()));
        platform::ImageResources::sharedResources().setResourceFolder(resourceFolder());
    }
    ~ShippedResources()
    {
        platform::Bundle::setMainBundle(saved);
        platform::ImageResources::sharedResources().setResourceFolder(savedImages);
    }
    const platform::Bundle saved = platform::Bundle::mainBundle();
    const QString savedImages = platform::ImageResources::sharedResources().resourceFolder();
};

struct PanelScene : canvas_test::CanvasScene<> {
    PanelScene() = default;
    // Shows the tag's panel at once.
    explicit PanelScene(qint64 tag) { inspector.setStandaloneToolTag(tag, QPointF(100, 100)); }

    // A graphic of the document, in front of layer 0.
    template <class Graphic>
    std::shared_ptr<Graphic> add(std::shared_ptr<Graphic> graphic, const QRectF& bounds)
    {
        graphic->setBounds(bounds);
        document.insertGraphic(graphic, 0, 0, 0);
        graphic->setDocument(&document);
        return graphic;
    }
    std::shared_ptr<RBImage> addImage(const QRectF& bounds = QRectF(10, 10, 80, 60))
    {
        auto image = std::make_shared<RBImage>();
        image->setImage(canvas_test::solidPicture(8, 6), 0);
        return add(image, bounds);
    }
    std::shared_ptr<RBRectangle> addRectangle(const QRectF& bounds = QRectF(10, 10, 40, 30))
    {
        return add(std::make_shared<RBRectangle>(), bounds);
    }
    // Selects the graphics, forgets the history so far and lets the inspector follow.
    void select(const QList<RBGraphicRef>& graphics)
    {
        view.clearSelection();
        for (const RBGraphicRef& graphic : graphics)
            view.selectGraphic(graphic);
        startFresh();
        inspector.updateFromGraphicView(&view);
    }
    // Selects the graphics on the canvas, shows the panel and forgets the undo history.
    void select(const QList<RBGraphicRef>& graphics, qint64 tag)
    {
        view.clearSelection();
        for (const RBGraphicRef& graphic : graphics)
            view.selectGraphic(graphic);
        inspector.updateFromGraphicView(&view);
        inspector.selectToolsWithTag(tag);
        inspector.updateSelectedTools();
        startFresh();
    }
    // Ends the turn of the change, then undoes it.
    void undoLastStep()
    {
        undo().closeAutomaticGroup();
        undo().undo();
    }
    // The name of the step the panel made; empty when it made none.
    QString undoName()
    {
        undo().closeAutomaticGroup();
        return undo().canUndo() ? undo().undoActionName() : QString();
    }
    // The panel's height: the window's less the title bar.
    double panelHeight()
    {
        return inspector.hudWindow()->frame().height() - HUDWindowController::titleBarHeight;
    }

    // The source resources have no mask library: its alert is answered and counted.
    struct AnsweredAlerts {
        AnsweredAlerts()
            : previous(platform::Alert::setResponderForTesting([this](platform::Alert&) {
                ++count;
                return qint64(0);
            }))
        {
        }
        ~AnsweredAlerts() { platform::Alert::setResponderForTesting(previous); }
        int count = 0;
        platform::Alert::Responder previous;
    };

    ShippedResources resources;
    AnsweredAlerts alerts;
    HUDWindowController inspector { HUDWindowController::StandaloneMode };
};

} // namespace panel_test
