// The user's address book: a folder of vCard files, one card per file (the
// vdir layout that other tools share). People, groups (group cards with their
// members in order, and CATEGORIES read as groups), the user's own card,
// lookups and searches. Files that cannot be read are skipped with a warning
// naming the file; card contents never go to the log.
#pragma once

#include "platform/addressbook/ABGroup.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/addressbook/ABSearchElement.h"
#include "platform/addressbook/VCard.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/FolderFiles.h"
#include "platform/foundation/UserDefaults.h"

#include <QHash>
#include <QLocale>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QFileSystemWatcher;
class QTimer;

namespace platform {

extern const QString ABAddressBookSettingsDomain; // "com.varimel.AddressBook"
extern const QString ABAddressBookFolderKey; // "ABAddressBookFolder"
extern const QString ABDefaultAddressCountryCodeKey; // "ABDefaultAddressCountryCode"
extern const QString ABMeUniqueIdKey; // "ABMeUniqueId"
// Posted by the address book, after it has read the folder again, when
// another program changed the folder's files.
extern const QString kABDatabaseChangedExternallyNotification; // "ABDatabaseChangedExternallyNotification"

// Largest card file read; larger files are skipped.
inline constexpr qint64 maximumCardFileSize = 16 * 1024 * 1024;
// Most cards read from all the files of a folder together.
inline constexpr qsizetype maximumCardsInFolder = 100000;
// Domain of the address book's own errors.
extern const QString ABAddressBookErrorDomain; // "ABAddressBookErrorDomain"

class ABAddressBook {
public:
    // The address book of the folder the settings name, loaded on first use.
    static ABAddressBook& sharedAddressBook();
    // The folder of the setting ABAddressBookFolderKey, else
    // $XDG_DATA_HOME/AddressBook/Contacts.
    static QString defaultFolder();
    // The address book's own settings (domain ABAddressBookSettingsDomain).
    static UserDefaults& settings();

    // Reads the folder and watches it for changes by other programs. Files
    // are read whole, in name order, while their cards stay within
    // `maximumCards`; the file that would pass it and those after it are not
    // read (neither known nor gone), and `readError` says so.
    explicit ABAddressBook(QString folder, qsizetype maximumCards = maximumCardsInFolder);
    ~ABAddressBook();
    ABAddressBook(const ABAddressBook&) = delete;
    ABAddressBook& operator=(const ABAddressBook&) = delete;

    const QString& folder() const { return _folder; }
    // Reads every "*.vcf" file of the folder again; a missing folder is empty.
    void reload();
    // Why the last reading stopped before the folder's last file, naming the
    // folder and the first file left unread; null when every file was read.
    const Error& readError() const { return _readError; }

    // In the order of their file names, then of the cards in a file.
    const std::vector<ABPersonRef>& people() const { return _people; }
    // Group cards first, then the categories that name no group card.
    const std::vector<ABGroupRef>& groups() const { return _groups; }
    // The card the setting ABMeUniqueIdKey names; null when none.
    ABPersonRef me() const;
    void setMe(const ABPersonRef& person);

    std::shared_ptr<ABRecord> recordForUniqueId(const QString& uniqueId) const;
    std::vector<std::shared_ptr<ABRecord>> recordsMatchingSearchElement(
        const ABSearchElementRef& search) const;

    // Writes the person's card back into its file, or into a new file
    // "<unique id>.vcf" for a person not yet in the book, whom it adds. The
    // card keeps its other properties and its version; the file is replaced
    // in one step, with any other cards it holds.
    bool save(const ABPersonRef& person, Error* error = nullptr);
    // Writes the group as a group card (its name, and its members and
    // subgroups in order) back into its file, or into a new file for a new
    // group, which it adds; the card keeps its other properties. A group
    // that stands for a category has no card and is refused.
    bool save(const ABGroupRef& group, Error* error = nullptr);
    // Takes the record's card out of its file, and the file away when it
    // held no other card; the record leaves the book and its groups.
    bool removeRecord(const std::shared_ptr<ABRecord>& record, Error* error = nullptr);

    // The file a record's card was read from or written to; empty for none.
    QString fileNameOfRecord(const QString& uniqueId) const;
    // Whether the file of the folder was read when the book was last loaded;
    // an unreadable file's cards are neither known nor gone.
    bool wasReadable(const QString& fileName) const { return _files.count(fileName) != 0; }

    // The setting ABDefaultAddressCountryCodeKey, else the locale's
    // territory; lower case ("de").
    static QString defaultCountryCode(const QLocale& locale = QLocale());

private:
    // A card file as last read or written: its text, far smaller than its
    // parsed cards, to write a card back with what we do not map, and the
    // records of its cards in order.
    struct CardFile {
        QByteArray text;
        QStringList ids;
    };

    void watch();
    void changedOnDisk();
    // Takes in what changed in the folder file by file: the records of a
    // removed or changed file leave, a changed or added file is read. False,
    // when only reading everything again gives the same book (the cap was
    // reached, or an identifier repeats across files), with the book half done.
    bool refresh(const FolderFiles& folder, const std::vector<FolderFiles::Entry>& listing);
    void forgetFile(const QString& fileName);
    // The cards of a file of ours, parsed again from the text last read or written.
    QList<VCard> cardsOfFile(const QString& fileName) const;
    void noteWrittenFile(const QString& fileName);
    // False, reading nothing, when the file's cards would pass the folder's cap.
    // `stamp` receives the file's stamp as it was read.
    bool loadFile(const FolderFiles& folder, const QString& fileName, FileStamp* stamp);
    // People and groups in the order of their files, after a refresh.
    void orderRecords();
    void buildGroups();
    // Leaves out each subgroup that would close a loop of groups.
    void cutGroupLoops(std::vector<std::vector<size_t>>& subgroups) const;
    // Writes the card at the place of the record of that id, or into a new
    // file for a new record, and notes the file as ours.
    bool writeCard(const QString& uniqueId, const std::function<VCard(const VCard&)>& card, Error* error);

    QString _folder;
    qsizetype _maximumCards;
    qsizetype _cardsRead = 0;
    Error _readError;
    // Set by loadFile when a card's identifier was already known.
    bool _repeatedId = false;
    std::unique_ptr<QFileSystemWatcher> _watcher;
    // Gathers a burst of changes into one reading.
    std::unique_ptr<QTimer> _changeTimer;
    // The card files by name with their sizes and times as last read or
    // written, so that the echo of our own saves is not taken for another
    // program's change, and only the files that changed are read again.
    std::vector<FolderFiles::Entry> _snapshot;
    std::vector<ABPersonRef> _people;
    std::vector<ABGroupRef> _groups;
    QHash<QString, std::shared_ptr<ABRecord>> _byId;
    // The files read, by name.
    std::map<QString, CardFile> _files;
    QHash<QString, std::pair<QString, qsizetype>> _sourceOfId;
    // What groups are made of: the member ids of each group card and the
    // categories of each person that has any.
    QHash<QString, QStringList> _memberIdsOfGroup;
    QHash<QString, QStringList> _categoriesOfId;
};

} // namespace platform
