// An application's freedesktop desktop entry ("*.desktop" file): found by
// its file id in the applications folders of the XDG data folders, its
// "Exec" line split into a program and arguments (never through a shell)
// with the field codes expanded.
#pragma once

#include "platform/foundation/Error.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

class DesktopEntry {
public:
    // The entry of a file, or nullopt when it has no "Desktop Entry" group.
    static std::optional<DesktopEntry> fromFile(const QString& path, Error* error = nullptr);
    static std::optional<DesktopEntry> fromData(const QByteArray& data, const QString& path);

    // The entry with that file id ("org.example.App.desktop"; "a-b.desktop"
    // is also looked for as "a/b.desktop") in the first applications folder
    // that holds it: $XDG_DATA_HOME, then $XDG_DATA_DIRS, then the staged
    // share/applications beside this program. An entry that is hidden stops
    // the search.
    static std::optional<DesktopEntry> findByFileId(const QString& fileId, Error* error = nullptr);
    // The folders searched, most important first.
    static QStringList applicationFolders();

    const QString& path() const { return _path; }
    // A key of the "Desktop Entry" group with the string escapes undone; empty when absent.
    QString value(const QString& key) const { return _values.value(key); }
    bool boolValue(const QString& key) const { return value(key) == QLatin1String("true"); }
    bool isHidden() const { return boolValue(QStringLiteral("Hidden")); }
    QString name() const { return value(QStringLiteral("Name")); }

    // "TryExec" names no program, or a program that is installed.
    bool tryExecSucceeds() const;

    // The "Exec" line split as desktop entries quote it, with the field
    // codes expanded: %f and %u the first file, %F and %U all of them, %i the
    // icon, %c the name, %k the entry's path, %% a percent sign; the
    // deprecated codes give nothing. Nullopt with an error for a missing or
    // malformed line.
    std::optional<QStringList> commandLine(const QStringList& files, Error* error = nullptr) const;

    // Splits an "Exec" value into its arguments, or nullopt when a quote is left open.
    static std::optional<QStringList> splitExec(const QString& exec);

private:
    QString _path;
    QHash<QString, QString> _values;
};

} // namespace platform
