// A deliverable's resources, found relative to the executable: a program in
// <prefix>/bin/ has its bundle named N in <prefix>/share/N/, a library in
// <prefix>/lib/ likewise.
#pragma once

#include <QString>
#include <QVariantMap>

#include <memory>

namespace platform {

class Bundle {
public:
    // The running program's bundle, named after its executable.
    static const Bundle& mainBundle();
    // Replaces the main bundle (for tests and for programs staged elsewhere).
    static void setMainBundle(const Bundle& bundle);

    // The bundle <executableFolder>/../share/<name>/ (also tried: two levels up,
    // for programs in libexec/<Deliverable>/); the running program's folder when
    // executableFolder is empty.
    explicit Bundle(const QString& name, const QString& executableFolder = {});
    // The bundle named name beside the folder of the shared library that holds
    // the address (of a function of that library), as the constructor finds it
    // beside an executable's folder; the running program's when no loaded
    // object holds the address.
    static Bundle forLibraryContaining(const QString& name, const void* address);
    // A bundle whose resources are the given folder.
    static Bundle withPath(const QString& resourcePath);

    QString resourcePath() const;
    // <resources>[/<subfolder>]/<name>.<type> when that file exists, else an
    // empty string. An empty type means the name is the whole file name.
    QString pathForResource(const QString& name, const QString& type, const QString& subfolder = {}) const;

    // The contents of "Info.plist" in the resources (empty without one).
    QVariantMap infoDictionary() const;
    QVariant objectForInfoDictionaryKey(const QString& key) const;
    // "CFBundleIdentifier" of the information dictionary.
    QString bundleIdentifier() const;

    // The text for the key in the string table (an empty table name means
    // "Localizable"); the value, or else the key, when the table lacks it.
    QString localizedStringForKey(
        const QString& key, const QString& value = {}, const QString& table = {}) const;

private:
    Bundle();
    struct Data;
    std::shared_ptr<Data> _data;
};

} // namespace platform
