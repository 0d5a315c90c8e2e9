// RBDocument's auto-recover copy: a design package without previews in the
// auto-recover folder, rewritten by a repeating timer while the design has
// changes. A new copy replaces the previous one only once it is written whole.
#include "labelora/model/RBDocument.h"

#include "platform/foundation/Dates.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/StandardFolders.h"
#include "platform/foundation/UserDefaults.h"

#include <QDateTime>
#include <QFileInfo>

#include <cmath>

namespace {

QString& autoRecoverFolderPath()
{
    static QString folder
        = platform::cachesFolder(QStringLiteral("Labelora")) + QStringLiteral("/AutoRecover/");
    return folder;
}

} // namespace

QString RBDocument::autoRecoverFolder()
{
    return autoRecoverFolderPath();
}

void RBDocument::setAutoRecoverFolder(const QString& folder)
{
    autoRecoverFolderPath() = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString RBDocument::timeStampString()
{
    // Microseconds, as "%f" shows them; each stamp is later than the one before.
    static qint64 last = 0;
    const double now = platform::referenceSecondsFromDate(QDateTime::currentDateTimeUtc());
    qint64 micro = std::llround(now * 1e6);
    if (micro <= last)
        micro = last + 1;
    last = micro;
    return QString::asprintf("%f", micro / 1e6);
}

QString RBDocument::newTemporaryFilePath() const
{
    return autoRecoverFolder() + timeStampString() + QLatin1Char('.') + docExtensionForSelectedCardType();
}

void RBDocument::createTemporaryFilePath()
{
    _temporaryFilePath = newTemporaryFilePath();
}

void RBDocument::createTempFileTimer()
{
    killTempFileTimer();
    const qint64 minutes = platform::UserDefaults::standardUserDefaults().integerForKey(
        QStringLiteral("AutoRecover Save Interval"));
    if (minutes > 0)
        _saveTempFileTimer = platform::Timer::scheduledTimer(
            double(minutes) * 60, true, [this] { saveTemporaryFileIfDirty(); });
}

double RBDocument::tempFileTimerInterval() const
{
    return _saveTempFileTimer ? _saveTempFileTimer->timeInterval() : 0;
}

void RBDocument::killTempFileTimer()
{
    if (_saveTempFileTimer)
        _saveTempFileTimer->invalidate();
    _saveTempFileTimer.reset();
}

bool RBDocument::writeTemporaryCopy()
{
    // a. A copy has no previews.
    _createFilePreview = false;
    // b. The current copy becomes the previous one; the new one gets a new name.
    _oldTemporaryFilePath = _temporaryFilePath;
    _temporaryFilePath = newTemporaryFilePath();
    // c. Written as a copy: the document keeps its own file and name.
    platform::Error error;
    const QString type = documentTypeStringForExtension(QFileInfo(_temporaryFilePath).suffix());
    const bool written = platform::ensureFolder(autoRecoverFolder(), &error)
        && writeWithBackupToFile(_temporaryFilePath, type, platform::SaveOperation::SaveTo, &error);
    // d. The previous copy goes only once the new one is whole; a failed copy
    //    keeps the previous one, and the changes wait for the next run.
    _createFilePreview = true;
    if (written) {
        _temporaryFileIsDirty = false;
        platform::removeItemAtPath(_oldTemporaryFilePath);
    } else {
        platform::logWarning(QStringLiteral("The auto-recover copy %1 could not be written: %2")
                                 .arg(_temporaryFilePath, error.localizedDescription()));
        _temporaryFilePath = _oldTemporaryFilePath;
    }
    _oldTemporaryFilePath.clear();
    return written;
}

void RBDocument::saveTemporaryFileIfDirty()
{
    // 1. Only a changed design is copied.
    if (!_temporaryFilePath.isEmpty() && isDocumentEdited() && _temporaryFileIsDirty)
        writeTemporaryCopy();
    // 2. The timer has run, whether a copy was needed or not.
    _temporaryFileExists = true;
}

void RBDocument::forceSaveTemporaryFile()
{
    if (!_saveTempFileTimer || _temporaryFilePath.isEmpty())
        return;
    writeTemporaryCopy();
    _temporaryFileExists = true;
}

void RBDocument::deleteTemporaryFile()
{
    if (!_temporaryFilePath.isEmpty())
        platform::removeItemAtPath(_temporaryFilePath);
}
