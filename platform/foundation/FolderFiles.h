// The regular files of one folder, listed and read through one descriptor of
// the folder, so that no path is looked up again: listing costs the folder's
// entries and, when stamps are asked for, a status call a file; reading a
// file an open, a status call, the reads and a close.
#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/FileOperations.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace platform {

class FolderFiles {
public:
    // A regular file (links followed) as the listing found it.
    struct Entry {
        QString name;
        FileStamp stamp;
        bool operator==(const Entry&) const = default;
    };
    enum class Stamps { Yes, No };

    // A folder that cannot be opened lists nothing and reads nothing.
    explicit FolderFiles(const QString& folder);
    ~FolderFiles();
    FolderFiles(const FolderFiles&) = delete;
    FolderFiles& operator=(const FolderFiles&) = delete;

    bool isOpen() const { return _fd >= 0; }
    const QString& path() const { return _folder; }
    // The regular files whose names pass the filter, hidden files aside,
    // sorted by name (QString's order). Without stamps, entries keep empty
    // stamps and only links and entries of unknown kind cost a status call.
    std::vector<Entry> list(const std::function<bool(const QString& name)>& filter, Stamps stamps) const;
    // The stamp of the regular file of that name; nullopt for none.
    std::optional<FileStamp> stamp(const QString& name) const;
    // As readRegularFile, for the file of that name in the folder; `stamp`
    // receives its stamp as it was read.
    std::optional<QByteArray> read(
        const QString& name, qint64 maxSize, Error* error = nullptr, FileStamp* stamp = nullptr) const;

private:
    QString _folder;
    int _fd = -1;
};

} // namespace platform
