// The staged program run on a virtual display with its widget probe on, its
// standard error kept in a file, and what a user-facing run must never print
// picked out of it: messages of Qt and reports of the sanitizers.
#pragma once

#include "testing/journey/WidgetMap.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace journey {

class AppUnderTest {
public:
    // run names the files of this launch in the output folder.
    AppUnderTest(QString executable, QString display, QString outputFolder, QString run);
    ~AppUnderTest();
    AppUnderTest(const AppUnderTest&) = delete;
    AppUnderTest& operator=(const AppUnderTest&) = delete;

    // Waits for the probe to answer unless the launch is one that ends at once.
    bool start(const QStringList& arguments = {}, bool waitForProbe = true);
    bool isRunning() const;
    qint64 processId() const;
    // The exit status once the program ended within the time, else nothing.
    std::optional<int> waitForExit(int milliseconds);
    // Ends a program that did not end itself.
    void kill();
    // Asks the program to quit as a logout does (SIGTERM).
    void terminate();

    std::optional<WidgetMap> map() const { return WidgetMap::query(_probePath); }
    // The first entry that matches within the time and keeps its place
    // between two looks, polling the probe; nothing when the time passes or
    // the program ends.
    std::optional<WidgetEntry> waitFor(
        const std::function<std::optional<WidgetEntry>(const WidgetMap&)>& find,
        int milliseconds = 15000) const;
    // Waits until find matches nothing any more.
    bool waitUntilGone(const std::function<std::optional<WidgetEntry>(const WidgetMap&)>& find,
        int milliseconds = 15000) const;

    QString standardError() const;
    // Lines of standard error that Qt or a sanitizer wrote.
    QStringList faultLines() const;
    const QString& standardErrorPath() const { return _stderrPath; }

private:
    QString _executable;
    QString _display;
    QString _stderrPath;
    QString _probePath;
    std::unique_ptr<QProcess> _process;
};

} // namespace journey
