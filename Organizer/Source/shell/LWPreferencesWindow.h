// Daymora's preferences window: its nine panes in their order, each made
// from its class the first time the window is built.
#pragma once

#include "frameworks/QKAppKit/QKPreferencesWindowController.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QKPreferencePane;

class LWPreferencesWindow {
public:
    using PaneFactory = std::function<std::unique_ptr<QKPreferencePane>()>;

    // The identifiers in display order.
    static QStringList paneIdentifiers();
    // Panes whose classes live in other parts of the organizer are made by
    // the factory registered for their identifier; one without a factory is
    // left out of the window.
    static void setPaneFactory(const QString& identifier, PaneFactory factory);

    // Builds the window with every pane that has a class; "Preferences - %@".
    static std::unique_ptr<QKPreferencesWindowController> makeWindowController();
};
