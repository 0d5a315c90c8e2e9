// Files of design packages: the writer that puts the entries of a new
// package down one after the other and stops for good at the first failure,
// and the reading of files that may come from outside.
#pragma once

#include "labelora/model/RBDocument.h"

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <optional>

namespace rbdocument_files {

// The most that is read of a design's contents file and of one picture.
constexpr qint64 MaxContentsSize = 64 * 1024 * 1024;
constexpr qint64 MaxPictureSize = 256 * 1024 * 1024;

} // namespace rbdocument_files

struct RBDocument::PackageWriter {
    PackageWriter(QString packagePath, PackageWriteHook writeHook)
        : path(std::move(packagePath))
        , hook(std::move(writeHook))
    {
    }

    bool hasEntry(const QString& name) const { return names.contains(name); }
    // Each answers false once the write has stopped.
    bool addFile(const QString& name, const QByteArray& data);
    bool addFolder(const QString& name);
    // A symbolic link named name (inside a folder of the package) whose content is target.
    bool addLink(const QString& name, const QString& target);
    // True when every entry was written; else the error.
    bool finish(platform::Error* error) const;
    // Stops the write for good with the reason; answers false.
    bool fail(const platform::Error& reason);

    QString path;
    PackageWriteHook hook;
    QSet<QString> names;
    bool stopped = false;
    platform::Error error;

private:
    bool entryWritten(const QString& name);
};
