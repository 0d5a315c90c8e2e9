// Finding Labelora and handing it a work order: the staged sibling program,
// else the installed desktop entry.
#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

extern const QString AskedAboutQUOMJV; // "AskedAboutQUOMJV"

class LWLabeloraLauncher {
public:
    // Where Labelora is: the sibling program's path, or the desktop entry's id.
    struct Location {
        QString executable;
        QString desktopEntry;
    };

    // Labelora's location after the one-time notice (unless switched off), or
    // nullopt after telling the user it is missing.
    static std::optional<Location> applicationURLForQUOMJV();
    // Labelora's location, asking nobody.
    static std::optional<Location> locateLabelora();

    // Locates Labelora, writes the order into the temporary folder and opens
    // it there. Nothing is written without Labelora; a failed write is told in
    // an alert and nothing is opened. Answers whether Labelora was asked.
    static bool launchWithWorkOrder(const QVariantMap& order);
    // Asks Labelora to open the file; a failure is told in an alert with its reason.
    static bool openWithLabelora(const Location& location, const QString& path);
};
