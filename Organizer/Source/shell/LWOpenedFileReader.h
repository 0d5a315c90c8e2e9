// What the files opened with Daymora hold: the contacts of vCard files and
// the calendars of iCalendar files (told apart by their extension), and the
// backup and metadata files to be opened once the files are read.
#pragma once

#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKPerson.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <optional>

class LWOpenedFileReader {
public:
    struct Result {
        QList<QKPersonRef> contacts;
        QList<QKDMCalendarRef> calendars;
        QStringList backupsToRestore;
        QStringList metadataFiles;
    };

    // Reads the paths in order, skipping those that do not exist; a file that
    // gives nothing is told in an alert and the others are still read.
    static Result readFiles(const QStringList& paths);

    // vCard bytes as text: UTF-16 when more than two bytes begin with a
    // byte-order mark, else in the encoding the user chooses until one decodes.
    static QString decodeVCardData(const QByteArray& bytes);

    // The kind of an opened file by its extension.
    enum class Kind { VCard, ICalendar, Backup, OldBackup, Metadata, Other };
    static Kind kindOfPath(const QString& path);

private:
    static void readVCardFile(const QString& path, Result& result);
    static void readICalendarFile(const QString& path, Result& result);
    static void tellOldBackupsAreUnsupported();
};
