// Listing and reading the files of a folder through its descriptor.
#include "platform/foundation/FolderFiles.h"

#include <QFile>

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

FolderFiles::FolderFiles(const QString& folder)
    : _folder(folder)
    , _fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
}

FolderFiles::~FolderFiles()
{
    if (_fd >= 0)
        ::close(_fd);
}

std::vector<FolderFiles::Entry> FolderFiles::list(
    const std::function<bool(const QString& name)>& filter) const
{
    std::vector<Entry> entries;
    if (_fd < 0)
        return entries;
    // The stream takes a descriptor of its own, so that ours stays open for reading.
    const int listing = ::openat(_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* folder = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!folder) {
        if (listing >= 0)
            ::close(listing);
        return entries;
    }
    while (const dirent* item = ::readdir(folder)) {
        if (item->d_name[0] == '.')
            continue;
        const QString name = QFile::decodeName(item->d_name);
        if (!filter(name))
            continue;
        struct stat status { };
        if (::fstatat(_fd, item->d_name, &status, 0) != 0 || !S_ISREG(status.st_mode))
            continue;
        entries.push_back({ name, qint64(status.st_size),
            qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec });
    }
    ::closedir(folder);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

std::optional<QByteArray> FolderFiles::read(const QString& name, qint64 maxSize, Error* error) const
{
    return readRegularFileAt(_fd, name, _folder + QLatin1Char('/') + name, maxSize, error);
}

} // namespace platform
