// Listing and reading the files of a folder through its descriptor.
#include "platform/foundation/FolderFiles.h"

#include <QFile>

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Passing no flags to fstatat makes it follow symbolic links, so a link to a regular file yields
// its target's size and time, while a dangling link or one to a folder yields nullopt.
std::optional<FileStamp> regularFileStampAt(int folder, const char* name)
{
    struct stat status { };
    if (::fstatat(folder, name, &status, 0) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    // The modification time becomes one count of nanoseconds: 2 s and 5 ns give 2'000'000'005.
    return FileStamp { qint64(status.st_size),
        qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec };
}

} // namespace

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
    const std::function<bool(const QString& name)>& filter, Stamps stamps) const
{
    std::vector<Entry> entries;
    if (_fd < 0)
        return entries;
    // The stream takes a descriptor of its own, so that ours stays open for reading.
    const int listing = ::openat(_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Once fdopendir succeeds, the stream owns the descriptor and closedir closes it; after a
    // failure it is still ours to close.
    DIR* folder = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!folder) {
        if (listing >= 0)
            ::close(listing);
        return entries;
    }
    while (const dirent* item = ::readdir(folder)) {
        if (item->d_name[0] == '.')
            continue;
        QString name = QFile::decodeName(item->d_name);
        if (!filter(name))
            continue;
        // The entry's own type settles a regular file without a status call. Links and unknown
        // types, which some file systems report for everything, need one to learn what they lead
        // to, even when the stamp is then dropped.
        if (stamps == Stamps::No && item->d_type == DT_REG) {
            entries.push_back({ std::move(name), {} });
        } else if (item->d_type == DT_REG || item->d_type == DT_LNK || item->d_type == DT_UNKNOWN) {
            if (const std::optional<FileStamp> stamp = regularFileStampAt(_fd, item->d_name))
                entries.push_back({ std::move(name), stamps == Stamps::Yes ? *stamp : FileStamp() });
        }
    }
    ::closedir(folder);
    // readdir promises no order, so sorting is what makes two listings of an unchanged folder
    // comparable entry by entry.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

std::optional<FileStamp> FolderFiles::stamp(const QString& name) const
{
    return regularFileStampAt(_fd, QFile::encodeName(name).constData());
}

std::optional<QByteArray> FolderFiles::read(
    const QString& name, qint64 maxSize, Error* error, FileStamp* stamp) const
{
    return readRegularFileAt(
        _fd, name, _folder + QLatin1Char('/') + name, maxSize, error, FollowLinks::Yes, stamp);
}

} // namespace platform
