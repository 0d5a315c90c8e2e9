// A virtual X server with a small window manager, for tests that drive a
// program with real input: Xvfb picks a free display itself, openbox manages
// the windows on it.
#pragma once

#include <QProcess>
#include <QString>

#include <memory>

namespace journey {

class VirtualDisplay {
public:
    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Starts the server and the window manager; false with the reason in
    // error when either does not come up.
    bool start(QString* error);
    // ":N"
    const QString& name() const { return _name; }
    // A picture of the whole screen as the user sees it.
    bool screenshot(const QString& path) const;
    // Whether a window of any program with exactly that title is on the screen.
    bool showsWindowTitled(const QString& title) const;

private:
    std::unique_ptr<QProcess> _server;
    std::unique_ptr<QProcess> _windowManager;
    QString _name;
};

} // namespace journey
