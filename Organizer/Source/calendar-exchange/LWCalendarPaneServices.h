// What the calendar preference panes ask of the application controller,
// which is built above them: it installs the two services at launch. Until
// then a registered window is kept by nobody and Chimewell is not started.
#pragma once

#include <QWidget>

#include <functional>

class LWCalendarPaneServices {
public:
    using WindowRegistrar = std::function<void(QWidget* window)>;
    using ChimewellLauncher = std::function<bool()>;

    static void setWindowRegistrar(WindowRegistrar registrar);
    static void setChimewellLauncher(ChimewellLauncher launcher);

    // Keeps a free-standing window alive until it closes.
    static void registerOtherWindowController(QWidget* window);
    static bool launchChimewellIfNeeded();
};
