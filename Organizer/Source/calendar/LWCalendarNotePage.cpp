/*
 * Shows one day's note from a folder of a given type in a text view and writes the edited text
 * back. loadForDate() finds the note or makes a new one, hands it to setNote() and calls
 * display(); save() takes the text from the view again. The cipher and the clear text belong to
 * the current note and are dropped when another one is set. unlock() only stores them, so
 * display() has to be called afterwards to show the text. The new flag tells save() whether the
 * note still has to be added to the folder and library.
 */
#include "Organizer/Source/calendar/LWCalendarNotePage.h"

#include "Organizer/Source/calendar/LWCVCExtensions.h"
#include "Organizer/Source/calendar/LWRichTextSubsetReader.h"
#include "frameworks/QKAppKit/QKDateTitleFormatter.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKNoteCipher.h"
#include "frameworks/QKDataModel/QKNoteFolder.h"
#include "frameworks/RUDazizodazi/ApplicationDefaults.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/StringTable.h"

#include <QFont>
#include <QPushButton>
#include <QTextEdit>

namespace {

QString notePageResourceText(const QString& name, const QString& type)
{
    return LWRichTextSubsetReader::plainTextOfFile(
        platform::Bundle::mainBundle().pathForResource(name, type));
}

} // namespace

LWCalendarNotePage::LWCalendarNotePage(int folderType, QTextEdit* view)
    : _folderType(folderType)
    , _view(view)
{
}

LWCalendarNotePage::~LWCalendarNotePage()
{
    // display() can leave the button without a parent, and then nothing else would delete it.
    delete _viewButton.data();
}

QPushButton* LWCalendarNotePage::viewButton() const
{
    return _viewButton;
}

std::shared_ptr<QKNoteFolder> LWCalendarNotePage::folder(QKLibrary* library) const
{
    if (!library)
        return nullptr;
    const QKRecordList folders = library->foldersWithFolderType(_folderType);
    // With several folders of this type, the first one the library returns is used.
    return folders.isEmpty() ? nullptr : qkRecordCast<QKNoteFolder>(folders.first());
}

void LWCalendarNotePage::setNote(const std::shared_ptr<QKNote>& note, bool isNew)
{
    // The comparison needs the old note, so it comes before the assignment. Setting the same note
    // again keeps it unlocked.
    if (note != _note)
        lock();
    _note = note;
    _isNew = isNew;
}

void LWCalendarNotePage::loadForDate(QKLibrary* library, const QDateTime& date)
{
    const auto noteFolder = folder(library);
    std::shared_ptr<QKNote> found
        = library && noteFolder ? firstNoteCreatedOnDay(*library, date, noteFolder, true) : nullptr;
    if (found) {
        setNote(found, false);
    } else {
        // The new note is not added to a library here, so merely looking at a day without a note
        // stores nothing.
        auto fresh = std::make_shared<QKNote>();
        if (noteFolder)
            noteFolder->applyDefaultsToNote(*fresh);
        // Set after the folder's defaults so that it overrides them; display() shows only types 0,
        // 1 and 2 as text.
        fresh->setWindowType(0);
        setNote(fresh, true);
    }
    display(library);
}

void LWCalendarNotePage::showResource(const QString& text)
{
    _view->clear();
    _view->setPlainText(text);
    _view->setReadOnly(true);
    // The replacement text can be neither edited nor selected.
    _view->setTextInteractionFlags(Qt::NoTextInteraction);
}

void LWCalendarNotePage::placeViewButton()
{
    // The button is created once and then reused. Its handler looks up the action at the time of
    // the click, so the action may be set or changed after the button exists.
    if (!_viewButton) {
        _viewButton = new QPushButton(platform::localizedString(QStringLiteral("View"), {}));
        _viewButton->setObjectName(QStringLiteral("viewPrivateNote"));
        QObject::connect(_viewButton, &QPushButton::clicked, [this] {
            if (_viewAction)
                _viewAction();
        });
    }
    _viewButton->setParent(_view);
    // Half of the width of 70 is 35, which centres the button: in a view 400 wide it starts at
    // 165. The place is worked out at each call and does not follow a later resize.
    _viewButton->setGeometry(_view->width() / 2 - 35, 180, 70, 25);
    _viewButton->show();
}

void LWCalendarNotePage::display(QKLibrary* library)
{
    if (!_view || !_note)
        return;
    // The button is removed on every display, and only the branch for a locked private note puts
    // it back.
    if (_viewButton) {
        _viewButton->hide();
        _viewButton->setParent(nullptr);
    }
    // Filling the view must not look like typing to code that listens to the view's signals.
    const QSignalBlocker blocker(_view);
    const auto noteFolder = folder(library);
    const int type = _note->windowType();
    if (type != 0 && type != 1 && type != 2) {
        _view->clear();
        QFont font(QStringLiteral("Helvetica"), 12);
        font.setItalic(true);
        _view->setCurrentFont(font);
        _view->setPlainText(
            platform::localizedString(QStringLiteral("This day's note is not a text type note."), {}));
        _view->setReadOnly(true);
        _view->setTextInteractionFlags(Qt::TextSelectableByMouse);
    } else if (_note->isTooLargeToSync()) {
        showResource(tooLargeText());
    } else if (_note->isPrivate() && _note->library() && _note->isEncrypted() && !_cipher) {
        // This applies only to an encrypted note that is in a library and has not been unlocked. A
        // new private note has no library yet and goes to the editor below.
        showResource(privateNoteText());
        placeViewButton();
    } else {
        // For an unlocked note the text comes from the copy kept by unlock() or save(), not from
        // the note's contents.
        const QString text = _cipher ? _clearText : _note->contentsAsString();
        if (!text.isEmpty()) {
            // Setting the text again would reset the cursor and the undo history, so equal text is
            // left alone.
            if (_view->toPlainText() != text)
                _view->setPlainText(text);
        } else {
            _view->clear();
            QFont font(QStringLiteral("Helvetica"), 12);
            // An empty note has no text to carry a font, so the folder's default is set for what
            // will be typed. The size is kept at 1 or more, as QFont needs a positive one.
            if (noteFolder && !noteFolder->defaultNoteFontName().isEmpty())
                font = QFont(
                    noteFolder->defaultNoteFontName(), int(qMax(1.0, noteFolder->defaultNoteFontSize())));
            _view->setCurrentFont(font);
        }
        // Editing needs a library, a folder and the bit of value 2 in the access level; otherwise
        // the text can only be selected.
        const bool writable = library && noteFolder && (library->userAccessLevelForFolder(noteFolder) & 2);
        _view->setReadOnly(!writable);
        _view->setTextInteractionFlags(writable ? Qt::TextEditorInteraction : Qt::TextSelectableByMouse);
    }
    _view->update();
}

bool LWCalendarNotePage::save(QKLibrary* library, const QDateTime& day, const QString& title,
    platform::Error* error, const std::function<std::unique_ptr<QKNoteCipher>()>& askPassword)
{
    if (!_note || !_view || !library)
        return false;
    const QString text = _view->toPlainText();
    if (_note->isPrivate() && _cipher) {
        // Opened with its key: sealed again, never stored in the clear.
        _clearText = text;
        _cipher->sealIntoNote(*_note, text.toUtf8());
    } else if (_note->isPrivate() && _isNew) {
        // The password is asked for before the note is changed or added, so a refusal returns
        // false and leaves everything as it was.
        std::unique_ptr<QKNoteCipher> cipher = askPassword ? askPassword() : nullptr;
        if (!cipher)
            return false;
        _cipher = std::move(cipher);
        _clearText = text;
        _cipher->sealIntoNote(*_note, text.toUtf8());
    } else {
        _note->setContentsAsString(text);
        _note->setSearchableContents(text);
    }
    if (_isNew) {
        const auto noteFolder = folder(library);
        if (!noteFolder)
            return false;
        _note->setTitle(title);
        // The day is stored as the creation date, not the current time, because loadForDate()
        // finds the note by that date.
        _note->setCreationDate(day);
        noteFolder->addNote(_note);
        library->addRecord(_note);
        library->updateRecord(noteFolder);
        if (!library->save(error))
            return false;
        _isNew = false;
        return true;
    }
    // The note may belong to a library other than the one passed in, and its own takes precedence.
    // Nothing is saved if the update is refused.
    QKLibrary* owner = _note->library() ? _note->library() : library;
    return owner->updateRecord(_note) && owner->save(error);
}

bool LWCalendarNotePage::unlock(std::unique_ptr<QKNoteCipher> cipher, const QByteArray& clear)
{
    // Without a cipher the state stays as it was, so a failed attempt does not lock a note that is
    // already open.
    if (!cipher)
        return false;
    _cipher = std::move(cipher);
    _clearText = QString::fromUtf8(clear);
    return true;
}

void LWCalendarNotePage::lock()
{
    _cipher.reset();
    // The characters are overwritten first, since clear() alone only lets go of them.
    _clearText.fill(QChar(0));
    _clearText.clear();
}

QString LWCalendarNotePage::titleForNewNote(int folderType, const QDateTime& date)
{
    const QString domain = QStringLiteral("com.varimel.Quillane");
    // The settings are synchronized before they are read, so that changes made elsewhere are seen.
    synchronizeInApplicationID(domain);
    QString usesKey;
    QString formatKey;
    if (folderType == dailyNotesFolderType) {
        usesKey = QStringLiteral("DailyNotesUsesCustomTitle");
        formatKey = QStringLiteral("DailyNotesCustomTitleFormat");
    } else if (folderType == journalFolderType) {
        usesKey = QStringLiteral("JournalUsesCustomTitle");
        formatKey = QStringLiteral("JournalCustomTitleFormat");
    } else {
        return {};
    }
    // Without a custom title the format stays empty and is passed on like that, which leaves the
    // form of the title to the formatter.
    const QString format
        = boolForKey(usesKey, domain) ? objectForKey(formatKey, domain).toString() : QString();
    return QKDateTitleFormatter::stringForDate(date, format);
}

QString LWCalendarNotePage::tooLargeText()
{
    const QString text = notePageResourceText(QStringLiteral("NoteTooLargeToSync"), QStringLiteral("rtf"));
    // If the resource gives no text, a localized sentence takes its place, so the view does not
    // stay blank.
    return text.isEmpty()
        ? platform::localizedString(QStringLiteral("This note is too large to synchronize."), {})
        : text;
}

QString LWCalendarNotePage::privateNoteText()
{
    const QString text = notePageResourceText(QStringLiteral("NoteIsPrivate"), QStringLiteral("rtfd"));
    return text.isEmpty() ? platform::localizedString(QStringLiteral("This note is private."), {}) : text;
}
