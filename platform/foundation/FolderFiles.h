// The regular files of one folder, listed and read through one descriptor of
// the folder: a file costs a status call to list and an open, a status call,
// the reads and a close to read, with no path looked up again.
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
        qint64 size = 0;
        qint64 modifiedNanoseconds = 0;
        bool operator==(const Entry&) const = default;
    };

    // A folder that cannot be opened lists nothing and reads nothing.
    explicit FolderFiles(const QString& folder);
    ~FolderFiles();
    FolderFiles(const FolderFiles&) = delete;
    FolderFiles& operator=(const FolderFiles&) = delete;

    bool isOpen() const { return _fd >= 0; }
    const QString& path() const { return _folder; }
    // The regular files whose names pass the filter, hidden files aside,
    // sorted by name (QString's order).
    std::vector<Entry> list(const std::function<bool(const QString& name)>& filter) const;
    // As readRegularFile, for the file of that name in the folder.
    std::optional<QByteArray> read(const QString& name, qint64 maxSize, Error* error = nullptr) const;

private:
    QString _folder;
    int _fd = -1;
};

} // namespace platform
