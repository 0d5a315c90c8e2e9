// Starting the suite's companion programs from their desktop entries: tag 0
// Daymora ("daymora.desktop", the entry the Daymora package installs), tag 1 Quillane
// ("quillane.desktop"). A failed start names the program in an
// alert that says it belongs to the suite and how to install it.
#pragma once

#include <QString>

class RBCompanionLauncher {
public:
    // The program's name for the tag; empty for any other tag.
    static QString applicationNameForTag(qint64 tag);
    static QString desktopFileIdForTag(qint64 tag);
    // Starts the program or shows the alert; answers whether it started.
    static bool launchQUOMApplication(qint64 tag);
};
