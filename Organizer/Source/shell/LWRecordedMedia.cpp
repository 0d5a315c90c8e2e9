// Recordings that become notes.
#include "Organizer/Source/shell/LWRecordedMedia.h"

#include "platform/foundation/FileOperations.h"
#include "platform/foundation/StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

// Decides how a finished recording is named, which note window type it gets and where its file
// goes when it is linked. The choices branch on the media type, and an unknown type is treated
// like a movie. Linking combines the folder and title choices, then tries numbered names until the
// file can be moved without replacing another.
QString LWRecordedMedia::titleForMediaType(qint64 mediaType)
{
    return platform::localizedString(
        mediaType == Picture ? QStringLiteral("Picture") : QStringLiteral("Recording"),
        QStringLiteral("AV Recorder"));
}

qint64 LWRecordedMedia::noteWindowTypeForMediaType(qint64 mediaType)
{
    // Audio is tested first because it differs from a movie only here; the title and the folder
    // treat the two alike.
    if (mediaType == Audio)
        return 7;
    return mediaType == Picture ? 4 : 5;
}

QString LWRecordedMedia::linkFolderForMediaType(qint64 mediaType)
{
    // Audio shares the movies folder, since a picture is the one type told apart.
    const auto location
        = mediaType == Picture ? QStandardPaths::PicturesLocation : QStandardPaths::MoviesLocation;
    return QDir(QStandardPaths::writableLocation(location)).filePath(QStringLiteral("Varimel"));
}

std::optional<QString> LWRecordedMedia::linkRecording(
    const QString& recordedPath, qint64 mediaType, platform::Error* error)
{
    // The folder must exist before the move; mkpath also succeeds when it is already there.
    const QString folder = linkFolderForMediaType(mediaType);
    if (!QDir().mkpath(folder)) {
        platform::setError(error, platform::posixError(EACCES, folder));
        return std::nullopt;
    }
    // A title is a plain name; a separator in a translation would leave the folder.
    QString title = titleForMediaType(mediaType);
    title.replace(QLatin1Char('/'), QLatin1Char('-'));
    // suffix() is the part after the last dot, without the dot, so "clip.part.mov" gives "mov".
    const QString extension = QFileInfo(recordedPath).suffix();
    // For a movie file ending in "mov" the names tried are "Recording.mov", "Recording 2.mov",
    // "Recording 3.mov" and so on, up to 9999.
    for (int number = 1; number < 10000; ++number) {
        const QString name = (number == 1 ? title : QStringLiteral("%1 %2").arg(title).arg(number))
            + (extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
        const QString target = QDir(folder).filePath(name);
        // A local error is used because the code decides the next step even when the caller passed
        // no error object.
        platform::Error moveError;
        if (platform::moveItemNoReplace(recordedPath, target, &moveError))
            return target;
        // The name is taken, perhaps since the last attempt, so the next number is tried; the move
        // itself is the test.
        if (moveError.code() == EEXIST)
            continue;
        // Another file system: a copy, which never overwrites, then the original goes.
        if (moveError.code() == EXDEV) {
            // The move may report the file system boundary without having looked at the target, so
            // a taken name is checked for here.
            if (QFileInfo::exists(target))
                continue;
            if (QFile::copy(recordedPath, target)) {
                QFile::remove(recordedPath);
                return target;
            }
        }
        // Reached for errors that another number would not cure, and when the copy fails; in that
        // last case the caller gets the move's EXDEV.
        platform::setError(error, moveError);
        return std::nullopt;
    }
    platform::setError(error, platform::posixError(EEXIST, folder));
    return std::nullopt;
}
