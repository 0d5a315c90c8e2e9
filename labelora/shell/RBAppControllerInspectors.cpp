// The application's inspectors: the Smart Inspector and the stand-alone
// inspectors, made at launch, routed from the tools menu and saved at Quit.
#include "labelora/shell/RBAppController.h"

#include "labelora/inspector/HUDWindow.h"
#include "labelora/inspector/HUDWindowController.h"
#include "labelora/model/LabeloraNotifications.h"

#include "platform/appkit/PopUpButton.h"
#include "platform/appkit/ScreenFrames.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

namespace {

const QString showContextualInspectorKey = QStringLiteral("Show Contextual Inspector");
const QString standaloneInspectorArrayKey = QStringLiteral("Standalone Inspector Array");

platform::UserDefaults& settings()
{
    return platform::UserDefaults::standardUserDefaults();
}

QString miscellaneous(const QString& key)
{
    return platform::localizedString(key, QStringLiteral("Miscellaneous"));
}

// Near the top right of the main screen.
QPointF topRightInspectorOrigin()
{
    // For a visible frame at (0, 0) measuring 1440 by 900 this gives (1155, 740). Taking 160 off
    // the far y edge lands near the top because y grows upward in these frames.
    const QRectF V = platform::visibleScreenFrame(nullptr);
    return { V.x() + V.width() - 285, V.y() + V.height() - 160 };
}

} // namespace

void RBAppController::setUpInspectors()
{
    // The menu and the item must exist before the steps below, which hand the one to the Smart
    // Inspector and retitle the other.
    _inspectorToolsMenu = std::make_unique<QMenu>();
    _toggleInspectorMenuItem = std::make_unique<QAction>(miscellaneous(QStringLiteral("Hide Smart Inspector")));
    // 1.
    const bool contextual = settings().boolForKey(showContextualInspectorKey);
    _smartInspector = std::make_unique<HUDWindowController>(
        contextual ? HUDWindowController::ContextualMode : HUDWindowController::OnDemandMode);
    if (!contextual)
        _toggleInspectorMenuItem->setText(miscellaneous(QStringLiteral("Show Smart Inspector")));
    // The global holds a plain pointer while _smartInspector keeps the ownership, so it is valid
    // only as long as that member holds this object.
    RBSmartInspectorController = _smartInspector.get();
    // 2.
    _smartInspector->setToolsMenu(_inspectorToolsMenu.get(), [this](QAction* item) { inspectorToolsAction(item); });
    // 3.
    for (const QVariant& entry : settings().arrayForKey(standaloneInspectorArrayKey)) {
        // Keys absent from a saved entry read as 0. Adding in saved order keeps the last saved
        // inspector at the back of the list, where newStandaloneInspector looks for its neighbour.
        const QVariantMap saved = entry.toMap();
        auto inspector = std::make_unique<HUDWindowController>(HUDWindowController::StandaloneMode);
        inspector->setStandaloneToolTag(saved.value(QStringLiteral("ToolTag")).toLongLong(),
            QPointF(saved.value(QStringLiteral("XLoc")).toDouble(), saved.value(QStringLiteral("YLoc")).toDouble()));
        addStandaloneInspector(std::move(inspector));
    }
}

void RBAppController::toggleContextualInspector()
{
    const bool wasContextual = settings().boolForKey(showContextualInspectorKey);
    // Stored before the check for a Smart Inspector, so a toggle made ahead of setUpInspectors
    // still decides the mode that method starts in.
    settings().setBool(!wasContextual, showContextualInspectorKey);
    if (!_smartInspector)
        return;
    if (wasContextual) {
        if (QWidget* window = _smartInspector->window())
            window->hide();
        _smartInspector->setInspectorMode(HUDWindowController::OnDemandMode);
        _toggleInspectorMenuItem->setText(miscellaneous(QStringLiteral("Show Smart Inspector")));
    } else {
        _smartInspector->setInspectorMode(HUDWindowController::ContextualMode);
        // Posted after the mode change, so observers that ask the Smart Inspector find it
        // contextual already.
        platform::NotificationCenter::defaultCenter().postNotification(RBUpdateUtilityWindowsForSelection, this);
        _toggleInspectorMenuItem->setText(miscellaneous(QStringLiteral("Hide Smart Inspector")));
    }
}

void RBAppController::inspectorToolsAction(QAction* item)
{
    // 1.
    if (!_standaloneInspectors.empty() && !(_smartInspector && _smartInspector->isWindowVisible())) {
        for (const auto& inspector : _standaloneInspectors)
            inspector->toolsPopupAction(item);
        return;
    }
    // 2-4.
    if (!_smartInspector)
        return;
    // The visibility test matters as much as the tag: a hidden inspector can still have this tool
    // selected, and choosing it then has to open the window, not collapse it.
    if (platform::menuItemTag(item) == _smartInspector->selectedToolsTag() && _smartInspector->isWindowVisible()) {
        _smartInspector->collapseButtonAction(true);
        return;
    }
    _smartInspector->forceOpen();
    _smartInspector->toolsPopupAction(item);
}

void RBAppController::newStandaloneInspector()
{
    auto inspector = std::make_unique<HUDWindowController>(HUDWindowController::StandaloneMode);
    // 2-3.
    const QPointF saved = platform::pointFromString(settings().stringForKey(RBStandaloneInspectorLocationKey));
    // The stored location serves only the first open inspector. Later ones take the x of the
    // newest one still open and sit 149 lower, so after one at y 740 the next goes to 591. A
    // stored (-1, -1) is tested first and wins over both.
    QPointF origin = saved;
    if (saved == QPointF(-1, -1))
        origin = topRightInspectorOrigin();
    else if (!_standaloneInspectors.empty())
        origin = _standaloneInspectors.back()->hudWindow()->frame().topLeft() - QPointF(0, 149);
    // 4-5.
    inspector->setStandaloneToolTag(HUDWindowController::DimensionsToolTag, origin);
    // Second placement, for a window that is still not visible after it was given its tool and
    // origin.
    if (!inspector->isWindowVisible())
        inspector->hudWindow()->setFrameOrigin(topRightInspectorOrigin());
    // 6.
    addStandaloneInspector(std::move(inspector));
    // Comes after the inspector is listed, so observers that walk RBStandaloneInspectors reach the
    // new one too.
    platform::NotificationCenter::defaultCenter().postNotification(RBUpdateUtilityWindowsForSelection, this);
}

void RBAppController::addStandaloneInspector(std::unique_ptr<HUDWindowController> inspector)
{
    // Stays set after the last inspector closes; saveStandaloneInspectors relies on that to tell
    // "all closed" from "none ever opened".
    _standaloneInspectorsListed = true;
    inspector->setCloseHandler([this](HUDWindowController* closed) { closeStandaloneInspector(closed); });
    // The plain pointer has to be taken before the move on the next line, which leaves the
    // parameter null. Both lists must change together, here and in closeStandaloneInspector.
    RBStandaloneInspectors.append(inspector.get());
    _standaloneInspectors.push_back(std::move(inspector));
}

void RBAppController::closeStandaloneInspector(HUDWindowController* inspector)
{
    RBStandaloneInspectors.removeAll(inspector);
    const auto found = std::find_if(_standaloneInspectors.begin(), _standaloneInspectors.end(),
        [inspector](const auto& owned) { return owned.get() == inspector; });
    if (found == _standaloneInspectors.end())
        return;
    // Let go once its close button has finished handling the click.
    std::shared_ptr<HUDWindowController> closing(std::move(*found));
    _standaloneInspectors.erase(found);
    // The empty body is enough: the captured pointer is the last owner once this method returns,
    // so the controller is destroyed when the timer drops it, back in the event loop.
    QTimer::singleShot(0, [closing] { });
}

void RBAppController::saveStandaloneInspectors()
{
    // With no inspector listed in this run the stored array is left as it was. Once one was
    // listed, an empty list is written too, so closed inspectors do not come back at the next
    // launch.
    if (!_standaloneInspectorsListed)
        return;
    QVariantList saved;
    for (const auto& inspector : _standaloneInspectors) {
        const QPointF origin = inspector->hudWindow()->frame().topLeft();
        saved.append(QVariantMap { { QStringLiteral("ToolTag"), inspector->toolTag() },
            { QStringLiteral("XLoc"), origin.x() }, { QStringLiteral("YLoc"), origin.y() } });
    }
    settings().setObject(saved, standaloneInspectorArrayKey);
}
