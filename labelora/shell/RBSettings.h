// Labelora's settings: the registered defaults, the app-wide values set at
// start-up and the folders the application uses.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

class RBAppController;

extern const QString RBBundleIdentifier; // "com.varimel.Labelora"

// App-wide values; the folder paths end with a slash.
extern QString RBApplicationSupportPath;
extern QString RBDesignsFolderPath;
extern QString RBAutoRecoverFolderPath;
extern QString RBDefaultCountryCode;
extern RBAppController* RBSharedAppController;

// The keys registered at start-up with their defaults; "My Person ID" is the
// address book's own card at that moment.
QVariantMap RBRegisteredDefaults(const QString& myPersonID);

// "Image Quality", or 150 when the stored value lies outside 10 to 2400.
qint64 RBImageQualitySetting();

// The application's own name: "Labelora" in the table "Application Names".
QString RBApplicationName();

// The designs folder to use: the first of the system data folders whose
// maker folder, application folder and designs folder all exist; else the
// user's designs folder when it exists; else the resource designs folder
// (and then there is nothing of version 1 to convert).
struct RBDesignsFolderChoice {
    QString path;
    bool fromResources = false;
};
RBDesignsFolderChoice RBChooseDesignsFolder(const QStringList& systemDataFolders,
    const QString& userDataFolder, const QString& resourcePath, const QString& applicationName);

// The whole start-up set-up, once per process: registers the defaults, sets
// the screen image resolution and the country, creates the folders and
// chooses the designs folder.
void RBSetUpApplication();
