// Note windows.
#include "Organizer/Source/notes/LWNoteWindowController.h"

#include "Organizer/Source/notes/LWNoteStrings.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "Organizer/Source/telephony/LWIncomingCallWindowController.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKNoteCipher.h"
#include "frameworks/QKDataModel/QKNoteFileAddress.h"
#include "frameworks/QKDataModel/QKNoteFolder.h"
#include "frameworks/QKDataModel/QKNotifications.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/DZDecryptionPasswordWindowController.h"
#include "frameworks/QKDataModelGUI/DZEncryptionPasswordWindowController.h"
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"
#include "frameworks/QKQTKit/QKAudioBrowserView.h"
#include "frameworks/QKQTKit/QKBookmarkBrowserView.h"
#include "frameworks/QKQTKit/QKFileBrowserView.h"
#include "frameworks/QKQTKit/QKFileWrapper.h"
#include "frameworks/QKQTKit/QKFormView.h"
#include "frameworks/QKQTKit/QKImageBrowserView.h"
#include "frameworks/QKQTKit/QKMovieBrowserView.h"
#include "frameworks/QKQTKit/QKPDFBrowserView.h"
#include "frameworks/QKQTKit/QKWebArchiveBrowserView.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/OpenPanel.h"
#include "platform/appkit/PopUpButton.h"
#include "platform/appkit/TextViewInsertion.h"
#include "platform/appkit/WindowPlacement.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/text/ContinuousSpellChecker.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

const QString LWNoteWindowToolbarIdentifier = QStringLiteral("NoteWindowToolbar");
const QString LWSaveToolbarIdentifier = QStringLiteral("SaveToolbarIdentifier");
const QString LWDeleteToolbarIdentifier = QStringLiteral("DeleteToolbarIdentifier");
const QString LWViewToolbarIdentifier = QStringLiteral("ViewToolbarIdentifier");

namespace {

// Remembers the last choice between linking and copying: addFileNotes() writes it, and the open
// sheet reads it to preselect a button.
const QString linkFilesDefaultsKey = QStringLiteral("LinkFilesWhenAddingToNote");
// Dynamic property that ties a menu item to its folder. The titles are indented and may repeat, so
// the folder is found again by this id.
const char* const folderIdProperty = "noteFolderId";

// The note window opened last, from which the next one cascades while it is open.
QPointer<QWidget>& lastOpenedNoteWindow()
{
    // The QPointer turns null when its window is destroyed, so a closed note window leaves no
    // dangling pointer in this static.
    static QPointer<QWidget> window;
    return window;
}

// A new note window comes over the window it was opened from, or cascades
// from the note window opened before it, inside the screen.
void placeNewNoteWindow(QWidget* window)
{
    // Placed at the size it will show at, as showing a window never sized sizes it.
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    QPointer<QWidget>& previous = lastOpenedNoteWindow();
    // A predecessor that is hidden or gone gives no position to cascade from. The active window
    // then serves, unless it is the new window itself, which cannot be placed relative to itself.
    if (previous && previous != window && previous->isVisible())
        platform::cascadeWindow(window, previous);
    else
        platform::placeWindow(
            window, QApplication::activeWindow() != window ? QApplication::activeWindow() : nullptr);
    previous = window;
}

// Gives a launcher for the local library alone. For another library, or for null, the result is
// null and syncWhenIdle() does nothing, so callers need not test which library they saved.
QKSyncLauncher* syncLauncherForLibrary(const QKLibrary* library)
{
    return library && library == QKLibraryManager::sharedManager().localLibrary()
        ? &QKSyncLauncher::sharedLauncher()
        : nullptr;
}

void syncWhenIdle(const QKLibrary* library)
{
    if (QKSyncLauncher* launcher = syncLauncherForLibrary(library))
        launcher->doSyncWhenIdle();
}

QString privateNotePlaceholderText()
{
    return noteWindowString(QStringLiteral(
        "This note is private. Click View and enter the note\u2019s password to see its contents."));
}

QString tooLargeNotePlaceholderText()
{
    return noteWindowString(QStringLiteral("The contents of this note were too large to be synchronized and "
                                           "are not available on this computer."));
}

// Ids are compared without regard to case, and null entries in the list are passed over. An empty
// list, as when a notification carries no deleted records, gives false.
bool recordListHoldsNote(const QKRecordList& records, const QKNote& note)
{
    return std::any_of(records.cbegin(), records.cend(), [&](const QKRecordRef& record) {
        return record && record->uniqueId().compare(note.uniqueId(), Qt::CaseInsensitive) == 0;
    });
}

} // namespace

// Members are initialized in the order the class declares them, so _noteTxt has to be declared
// before _spellChecker, which takes it as an argument. The widgets start without a parent and get
// one when their layout is installed in the window.
LWNoteWindowController::LWNoteWindowController(QWidget* parent)
    : LWSaveableWindowController(parent)
    , _titleTxt(new QLineEdit)
    , _noteTxt(new QTextEdit)
    , _contentLayout(new QVBoxLayout)
    , _contentArea(new QVBoxLayout)
    , _readOnlyImg(new QLabel(noteWindowString(QStringLiteral("Read-Only"))))
    , _folderPopUp(new platform::PopUpButton)
    , _spellChecker(new platform::ContinuousSpellChecker(_noteTxt))
{
    // Notes of the text kinds are stored with toPlainText(), so pasted formatting would be lost on
    // saving. Refusing rich text keeps what is seen equal to what is stored.
    _noteTxt->setAcceptRichText(false);
    _noteTxt->setUndoRedoEnabled(true);
    updateSpellChecking();
    // The setting has no notice of its own; its store announces each change.
    _settingsObserver.observe(platform::UserDefaultsDidChangeNotification,
        &platform::UserDefaults::standardUserDefaults(),
        [this](const platform::Notification&) { updateSpellChecking(); });
    _readOnlyImg->hide();
    auto* layout = new QVBoxLayout(this);
    _toolbar = std::make_unique<platform::Toolbar>(LWNoteWindowToolbarIdentifier, this);
    _toolbar->setAutosavesConfiguration(true);
    _toolbar->setAllowsUserCustomization(true);
    _toolbar->setFirstResponderProvider([this]() -> platform::Responder* { return this; });
    _toolbar->setDelegate(this);
    layout->setMenuBar(_toolbar->qToolBar());
    layout->addLayout(_contentLayout);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(_titleTxt, 1);
    titleRow->addWidget(_readOnlyImg);
    titleRow->addWidget(_folderPopUp);
    layout->addLayout(titleRow);
    layout->addLayout(_contentArea, 1);
    _contentArea->addWidget(_noteTxt);
    // From here on _contentView names the one view on display. replaceContentView() compares
    // against it, so it must agree with what the layout shows from the start.
    _contentView = _noteTxt;

    // QLineEdit emits textEdited for typing but not for setText(), so loading a title does not
    // come here. QTextEdit's textChanged also fires for setPlainText(), which is why markEdited()
    // has to ignore changes made while loading.
    connect(_titleTxt, &QLineEdit::textEdited, this, [this] { titleDidChange(); });
    connect(_noteTxt, &QTextEdit::textChanged, this, [this] { markEdited(); });
    _folderPopUp->setAction([this](QAction*) { folderChosen(); });

    // The action names registered here must match, colon included, those in
    // itemForItemIdentifier() and validateUserInterfaceItem(). They are plain strings, so a
    // misspelt one is not caught when compiling.
    platform::Responder::addAction(QStringLiteral("saveDocument:"), [this](QObject*) { saveDocument(); });
    platform::Responder::addAction(QStringLiteral("deleteNote:"), [this](QObject*) { deleteNote(); });
    platform::Responder::addAction(
        QStringLiteral("viewPrivateNote:"), [this](QObject*) { viewPrivateNote(); });
    platform::Responder::addAction(QStringLiteral("insertDate:"), [this](QObject*) { insertDate(); });
    platform::Responder::addAction(QStringLiteral("insertTime:"), [this](QObject*) { insertTime(); });

    // Changes from outside can modify or delete the note, so both handlers run. The other
    // notification is watched for deletions alone, so a save made in this program does not reload
    // the window. No library is given to observe; the handlers pick out their note by its id.
    _libraryObserver.observe(QKLibraryRecordsDidChangeExternallyNotification, nullptr,
        [this](const platform::Notification& notification) {
            noteChangedExternally(notification);
            notesDeleted(notification);
        });
    _libraryObserver.observe(QKLibraryRecordsDidChangeNotification, nullptr,
        [this](const platform::Notification& notification) { notesDeleted(notification); });
}

LWNoteWindowController::~LWNoteWindowController()
{
    // Both the observer and the toolbar call back into this object. They are cut off here, before
    // the members those calls use are destroyed.
    _libraryObserver.stopObserving();
    _toolbar->setDelegate(nullptr);
}

// A note without the key yields an invalid QVariant, whose toInt() is 0, and so counts as an
// ordinary note.
int LWNoteWindowController::communicationTypeOfNote(const QKNote& note)
{
    return note.communication().value(QKNoteCommunicationTypeKey).toInt();
}

// Picks the window class by communication type: 1 gives the incoming call window, 2 the phone call
// window, and anything else, a null note included, the plain one. Preparation that belongs to one
// class comes first, then the contact, the note and the placing, and the window is shown last,
// already filled.
LWNoteWindowController* LWNoteWindowController::noteWindowWithNote(
    const std::shared_ptr<QKNote>& note, const std::shared_ptr<QKPerson>& contact, bool isNewNote)
{
    const int type = note ? communicationTypeOfNote(*note) : 0;
    LWNoteWindowController* window = nullptr;
    if (type == 1)
        window = new LWIncomingCallWindowController;
    else if (type == 2)
        window = new LWPhoneCallWindowController;
    else
        window = new LWNoteWindowController;
    // The window deletes itself when closed, so a caller that keeps the returned pointer needs a
    // QPointer or must stop using it by then.
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (auto* call = qobject_cast<LWPhoneCallWindowController*>(window))
        call->setSerialType(qint32(LWPreferences::sharedPreferences().defaultDialer()));
    if (auto* incoming = qobject_cast<LWIncomingCallWindowController*>(window))
        incoming->setupAsNoteWindow();
    // The contact goes first: it fills the folder menu in which setNote() selects an item, and
    // setNote() may need the contact's name for the default title.
    window->setContact(contact);
    window->setNote(note, isNewNote);
    placeNewNoteWindow(window);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// The note's own library wins, then the contact's, then the local one. A note that belongs to no
// library yet is thus treated as part of its contact's library. The result can still be null if
// there is no local library, so callers test it.
QKLibrary* LWNoteWindowController::libraryOfNote() const
{
    if (_note && _note->library())
        return _note->library();
    if (_contact && _contact->library())
        return _contact->library();
    return QKLibraryManager::sharedManager().localLibrary();
}

void LWNoteWindowController::setContact(const std::shared_ptr<QKPerson>& contact)
{
    // An unchanged contact needs no new menu, but the item count matters too: on the first call
    // with no contact, null equals the initial null, and the menu would otherwise stay empty.
    if (contact == _contact && _folderPopUp->numberOfItems() > 0)
        return;
    _contact = contact;
    _folderPopUp->removeAllItems();
    QKLibrary* library = contact && contact->library() ? contact->library() : libraryOfNote();
    // A library that is not connected leaves the menu empty, and saveDocument() then falls back to
    // the note's present folder or, for a new note, the unfiled one.
    if (library && library->isConnected())
        buildNoteFolderMenu(library->topLevelFolders(), 0);
}

// Walks the folder tree depth first, so subfolders follow directly below their parent. Each level
// indents by four spaces: a folder at level 2 gets eight in front of its name.
void LWNoteWindowController::buildNoteFolderMenu(const QList<std::shared_ptr<QKRecord>>& folders, int level)
{
    for (const QKRecordRef& record : folders) {
        const auto folder = qkRecordCast<QKNoteFolder>(record);
        // Skipping happens before the recursion, so the subfolders of a skipped folder are left
        // out of the menu as well.
        if (!folder || folder->folderType() == 5 || folder->folderType() == 10)
            continue;
        QAction* item = _folderPopUp->addItemWithTitle(QString(level * 4, QLatin1Char(' ')) + folder->name());
        item->setProperty(folderIdProperty, folder->uniqueId());
        item->setProperty("indentationLevel", level);
        buildNoteFolderMenu(folder->subfolders(), level + 1);
    }
}

// Fetches the folder from the library anew by the id kept in the menu item, so the menu holds no
// folder objects. Null means that nothing is selected, there is no library, or the id no longer
// leads to a folder.
std::shared_ptr<QKNoteFolder> LWNoteWindowController::chosenFolder() const
{
    QAction* item = _folderPopUp->selectedItem();
    QKLibrary* library = libraryOfNote();
    if (!item || !library)
        return nullptr;
    return qkRecordCast<QKNoteFolder>(
        library->recordWithUniqueId(item->property(folderIdProperty).toString()));
}

// Read-only means that the library denies the write bit for the note's folder. A new note, or one
// without a library, counts as writable, so the answer can change once a new note is saved and
// _isNew is cleared.
bool LWNoteWindowController::isReadOnly() const
{
    if (_isNew || !_note)
        return false;
    QKLibrary* library = _note->library();
    return library && !(library->userAccessLevelForFolder(_note->folder()) & QKAccessMayWrite);
}

// Both placeholders set _placeholderShown, but only the too-large one sets _tooLargeShown as well.
// The private one is therefore the first flag without the second.
bool LWNoteWindowController::showsPrivatePlaceholder() const
{
    return _placeholderShown && !_tooLargeShown;
}

bool LWNoteWindowController::showsTooLargePlaceholder() const
{
    return _tooLargeShown;
}

// Null while a view for another kind of note is shown. A placeholder uses the text view too, so a
// non-null result does not mean that the note's own text is on display.
QTextEdit* LWNoteWindowController::noteTextView() const
{
    return _contentView == _noteTxt ? _noteTxt : nullptr;
}

void LWNoteWindowController::setNote(const std::shared_ptr<QKNote>& note, bool isNewNote)
{
    // The key and the clear text belong to one note object and go when another takes its place.
    // Passing the same object keeps them, which viewPrivateNote() relies on to show a note it has
    // just opened.
    if (note != _note) {
        _cipher.reset();
        _clearContents.clear();
    }
    _note = note;
    _isNew = isNewNote;
    // Filling the views fires their change signals. Until the flag is cleared, markEdited()
    // ignores them, so loading a note does not count as editing it.
    _loading = true;
    const QString title = note ? note->title() : QString();
    _titleTxt->setText(title.isEmpty() ? defaultTitleOfUntitledNote() : title);
    updateWindowTitleWithString(_titleTxt->text());
    _readOnlyImg->setVisible(isReadOnly());
    _placeholderShown = false;
    _tooLargeShown = false;
    _titleTxt->setReadOnly(isReadOnly());

    const QByteArray contents = note ? note->contents() : QByteArray();
    // The marker stands in the place of the real contents, so it is tested before encryption. A
    // private note that was too large gets this text and not a request for a password that could
    // open nothing.
    if (note && contents == QKNote::tooLargeMarker()) {
        _tooLargeShown = true;
        showPlaceholder(tooLargeNotePlaceholderText());
    } else if (note && note->isPrivate() && note->isEncrypted()) {
        // A note opened before stays open while its stored contents still open with the key.
        if (_cipher && !_cipher->open(contents, &_clearContents, nullptr)) {
            _cipher.reset();
            _clearContents.clear();
        }
        if (_cipher)
            showContentsOfKind(note->storedWindowType(), _clearContents);
        else
            showPlaceholder(privateNotePlaceholderText());
    } else if (note) {
        // A private note that is not yet encrypted comes here too. It is shown as it is, without a
        // password, and sealed when it is next saved.
        showContentsOfKind(note->storedWindowType(), contents);
    }

    const auto folder = note ? qkRecordCast<QKNoteFolder>(note->folder()) : nullptr;
    // A note without a folder is shown under the unfiled folder. If the library is missing or not
    // connected the id stays empty, and the menu keeps its selection unless an item matches.
    const QString folderId = folder
        ? folder->uniqueId()
        : (libraryOfNote() && libraryOfNote()->isConnected() && libraryOfNote()->unfiledFolder()
                ? libraryOfNote()->unfiledFolder()->uniqueId()
                : QString());
    for (QAction* item : _folderPopUp->items()) {
        if (item->property(folderIdProperty).toString().compare(folderId, Qt::CaseInsensitive) == 0) {
            _folderPopUp->selectItem(item);
            break;
        }
    }
    _folderPopUp->setEnabled(!isReadOnly());
    // The modified mark is cleared after all views are filled, and the toolbar is validated last,
    // because Save is enabled by that mark and View by whether a key is held.
    _loading = false;
    setWindowModified(false);
    _toolbar->validateVisibleItems();
}

// The flag is set before the text, so the change signal is ignored by markEdited(), and
// saveDocument() can tell that the text on display is not the note's. Without it the placeholder
// would be stored over the contents.
void LWNoteWindowController::showPlaceholder(const QString& text)
{
    _placeholderShown = true;
    replaceContentView(_noteTxt);
    _noteTxt->setPlainText(text);
    _noteTxt->setReadOnly(true);
    // setReadOnly() changes the interaction flags itself, so these must follow it. With none set,
    // the placeholder cannot be selected or edited.
    _noteTxt->setTextInteractionFlags(Qt::NoTextInteraction);
    updateSpellChecking();
}

// Checking needs both the user's setting and an editable view. It is called again wherever the
// read-only state changes and whenever the defaults announce a change, as neither updates the
// checker by itself.
void LWNoteWindowController::updateSpellChecking()
{
    _spellChecker->setEnabled(
        LWPreferences::sharedPreferences().continuousSpellCheckingEnabled() && !_noteTxt->isReadOnly());
}

// Swaps the view on display. The text view is hidden and kept for reuse; other views are deleted,
// once control is back in the event loop. All typed view pointers are cleared here so that none
// outlives its view, and a caller must therefore set its own pointer after this call, not before.
void LWNoteWindowController::replaceContentView(QWidget* view)
{
    if (_contentView == view)
        return;
    if (_contentView == _noteTxt)
        _noteTxt->hide();
    else if (_contentView)
        _contentView->deleteLater();
    _notePDFView = nullptr;
    _noteImageView = nullptr;
    _noteMovieView = nullptr;
    _noteWebArchiveView = nullptr;
    _noteAudioView = nullptr;
    _noteBookmarkView = nullptr;
    _noteFileView = nullptr;
    _noteFormView = nullptr;
    if (view != _noteTxt)
        _contentArea->addWidget(view);
    view->show();
    _contentView = view;
}

// Builds the view for a kind and loads the contents, which must already be clear text. _note must
// not be null. storeContentsOfKind() is the counterpart and uses the same numbers, so a new kind
// needs a case in both.
void LWNoteWindowController::showContentsOfKind(int windowType, const QByteArray& contents)
{
    const QString filename = QKNoteFileAddress::filenameFromURL(_note->URL());
    const bool editable = !isReadOnly();
    const auto edited = [this] { markEdited(); };
    switch (windowType) {
    case 0:
    case 1:
    case 2:
        replaceContentView(_noteTxt);
        _noteTxt->setPlainText(QString::fromUtf8(contents));
        _noteTxt->setReadOnly(!editable);
        // As with the placeholder, the flags come after setReadOnly(), which would replace them. A
        // read-only text can still be selected and copied with the mouse.
        _noteTxt->setTextInteractionFlags(editable ? Qt::TextEditorInteraction : Qt::TextSelectableByMouse);
        updateSpellChecking();
        break;
    case 3: {
        auto* view = new QKPDFBrowserView;
        replaceContentView(view);
        _notePDFView = view;
        view->setFilename(filename, contents);
        view->setScale(_note->scale());
        view->setDisplayMode(_note->displayMode());
        view->setPage(_note->page());
        connect(view, &QKBrowserView::contentsEdited, this, edited);
        break;
    }
    case 4:
    case 5: {
        QKBrowserView* created = nullptr;
        if (windowType == 4)
            created = new QKImageBrowserView;
        else
            created = new QKMovieBrowserView;
        replaceContentView(created);
        // One of the two casts fails and gives null, so just the pointer matching the view just
        // created is set. For kind 4 that is _noteImageView, and _noteMovieView stays null.
        _noteImageView = qobject_cast<QKImageBrowserView*>(created);
        _noteMovieView = qobject_cast<QKMovieBrowserView*>(created);
        created->setFilename(filename, contents);
        created->setScale(_note->scale());
        connect(created, &QKBrowserView::contentsEdited, this, edited);
        break;
    }
    // No edit signal is connected for this kind, nor for audio and file notes below. Such a window
    // becomes modified through its title or folder.
    case 6: {
        auto* view = new QKWebArchiveBrowserView;
        replaceContentView(view);
        _noteWebArchiveView = view;
        view->setURL(_note->URL(), contents);
        break;
    }
    case 7:
    case 9: {
        QKBrowserView* created = nullptr;
        if (windowType == 7)
            created = new QKAudioBrowserView;
        else
            created = new QKFileBrowserView;
        replaceContentView(created);
        _noteAudioView = qobject_cast<QKAudioBrowserView*>(created);
        _noteFileView = qobject_cast<QKFileBrowserView*>(created);
        created->setFilename(filename, contents);
        break;
    }
    case 8: {
        auto* view = new QKBookmarkBrowserView;
        replaceContentView(view);
        _noteBookmarkView = view;
        view->setURL(_note->URL());
        view->setEnabled(editable);
        connect(view, &QKBookmarkBrowserView::contentsEdited, this, edited);
        break;
    }
    case 10: {
        auto* view = new QKFormView;
        replaceContentView(view);
        _noteFormView = view;
        // A form whose definition is missing still receives its contents. Where there is one, it
        // is set first, so that the fields are known before their values arrive.
        const QKRecordRef definition = _note->formDefinition();
        if (definition)
            view->setFormDefinition(definition->valueForProperty(QStringLiteral("fieldsXML")).toString());
        view->setFormContents(QString::fromUtf8(contents));
        view->setEnabled(editable);
        connect(view, &QKFormView::contentsEdited, this, edited);
        break;
    }
    default:
        // Kinds this window does not know show nothing and store nothing.
        break;
    }
}

// Copies what the views hold into the note, without staging or saving it. Where the view for the
// kind does not exist, the case leaves early and the note keeps its stored contents instead of
// being emptied.
void LWNoteWindowController::storeContentsOfKind(int windowType)
{
    QKNote& note = *_note;
    // Shared by image, movie, audio and file notes. An empty filename leaves the note's URL as it
    // was. The searchable text is the bare name: for /tmp/plan.txt it is plan.txt.
    const auto storeFileAddress = [&note](const QKBrowserView& view) {
        if (!view.filename().isEmpty())
            note.setURL(QKNoteFileAddress::URLForFilename(view.filename(), view.isLinked()));
        note.setSearchableContents(QFileInfo(view.filename()).fileName());
    };
    switch (windowType) {
    case 0:
    case 1:
    case 2:
        note.setContentsAsString(_noteTxt->toPlainText());
        note.setSearchableContents(_noteTxt->toPlainText());
        break;
    case 3:
        if (!_notePDFView)
            break;
        note.setContents(_notePDFView->PDFData());
        note.setSearchableContents(_notePDFView->PDFText());
        if (!_notePDFView->filename().isEmpty())
            note.setURL(
                QKNoteFileAddress::URLForFilename(_notePDFView->filename(), _notePDFView->isLinked()));
        note.setScale(_notePDFView->scale());
        note.setPage(_notePDFView->page());
        note.setDisplayMode(_notePDFView->displayMode());
        break;
    case 4:
    case 5: {
        // The casts give both branches the common base type that the conditional needs. They are
        // applied to pointers that may be null, and null stays null.
        QKBrowserView* view = windowType == 4 ? static_cast<QKBrowserView*>(_noteImageView)
                                              : static_cast<QKBrowserView*>(_noteMovieView);
        if (!view)
            break;
        note.setContents(view->data());
        storeFileAddress(*view);
        note.setScale(view->scale());
        break;
    }
    case 6:
        if (!_noteWebArchiveView)
            break;
        note.setContents(_noteWebArchiveView->webArchiveData());
        note.setURL(_noteWebArchiveView->URL());
        note.setSearchableContents(_noteWebArchiveView->webArchiveText());
        break;
    case 7:
    case 9: {
        QKBrowserView* view = windowType == 7 ? static_cast<QKBrowserView*>(_noteAudioView)
                                              : static_cast<QKBrowserView*>(_noteFileView);
        if (!view)
            break;
        note.setContents(view->data());
        storeFileAddress(*view);
        break;
    }
    case 8:
        if (!_noteBookmarkView)
            break;
        // A bookmark is nothing but its address, so the contents are emptied and the URL serves as
        // the searchable text as well.
        note.setContents({});
        note.setURL(_noteBookmarkView->URL());
        note.setSearchableContents(_noteBookmarkView->URL());
        break;
    case 10:
        if (_noteFormView)
            note.setContents(_noteFormView->XMLData());
        break;
    default:
        break;
    }
}

// Returns false when no password was given, and the caller must then give up the save. Otherwise
// the note holds its final contents, sealed if it is private.
bool LWNoteWindowController::storeContentsSealedWhenPrivate()
{
    if (!_note->isPrivate()) {
        storeContentsOfKind(_note->storedWindowType());
        return true;
    }
    // The key comes first: without it the clear contents never reach the note.
    if (!_cipher) {
        // Asked for once: the key is kept in _cipher, so later saves of the same note in this
        // window reuse it.
        _cipher = DZEncryptionPasswordWindowController::askForNewPassword(_titleTxt->text(), this);
        if (!_cipher)
            return false;
    }
    storeContentsOfKind(_note->storedWindowType());
    // The views write in different formats, so the clear bytes are read back from the note,
    // whatever its kind. Sealing follows at once, before saveDocument() reaches the library's
    // save.
    _clearContents = _note->contents();
    _cipher->sealIntoNote(*_note, _clearContents);
    return true;
}

// Takes the title and contents from the window, stages the note with the folder and contact it
// touches, and commits them in one save. True is returned only once that save has succeeded; a
// missing note or library, a declined password and a failed save give false.
bool LWNoteWindowController::saveDocument()
{
    if (!_note)
        return false;
    QKLibrary* library = _isNew
        ? (_contact && _contact->library() ? _contact->library()
                                           : QKLibraryManager::sharedManager().localLibrary())
        : libraryOfNote();
    if (!library)
        return false;
    const QString title = _titleTxt->text();
    // An empty title field makes the title dynamic. The default title shown in the window caption
    // is not written to the note here.
    _note->setDynamicTitle(title.isEmpty());
    _note->setTitle(title);
    // While a placeholder is shown the contents are left alone, but a new title or folder can
    // still be saved. The order of the tests matters, as the last one may ask for a password.
    if (!_tooLargeShown && !_placeholderShown && !storeContentsSealedWhenPrivate())
        return false;
    std::shared_ptr<QKNoteFolder> folder = chosenFolder();
    if (_isNew) {
        if (!folder)
            folder = library->unfiledFolder();
        // The note joins the library before it is put in a folder or linked to a contact. Those
        // two records change as well, so they are staged alongside it and written by the same
        // save.
        library->addRecord(_note);
        if (folder) {
            folder->addNote(_note);
            library->updateRecord(folder);
        }
        if (_contact) {
            _note->linkToPerson(_contact);
            library->updateRecord(_contact);
        }
    } else {
        const auto current = qkRecordCast<QKNoteFolder>(_note->folder());
        if (!folder)
            folder = current;
        library->updateRecord(_note);
        // Shared pointers compare by object, not by id. With the menu left on the present folder,
        // the note is not removed and added again.
        if (folder && folder != current) {
            if (current) {
                current->removeNote(_note);
                library->updateRecord(current);
            }
            folder->addNote(_note);
            library->updateRecord(folder);
        }
    }
    platform::Error error;
    if (!library->save(&error)) {
        // The sheet outlives this call. The callback's captured pointer keeps the alert alive
        // until the sheet is done with it.
        auto sheet = std::make_shared<platform::Alert>(platform::Alert::alertWithError(error));
        sheet->beginSheetModalForWindow(this, [sheet](qint64) {});
        return false;
    }
    setWindowModified(false);
    // From now on the note counts as stored: it can be deleted, its folder's access rights apply,
    // and outside changes and deletions are followed. The caption is updated after this, since its
    // read-only suffix depends on the flag.
    _isNew = false;
    syncWhenIdle(library);
    updateWindowTitleWithString(title);
    _toolbar->validateVisibleItems();
    return true;
}

// Does nothing for a note that is not stored yet. Closing the window is left to notesDeleted(),
// which reacts when the library reports the record as deleted.
void LWNoteWindowController::deleteNote()
{
    if (_isNew || !_note || !_note->library())
        return;
    platform::Alert alert;
    alert.setMessageText(noteWindowString(
        QStringLiteral("Are you sure you want to delete the note \u201C%@\u201D?"), { _titleTxt->text() }));
    alert.setInformativeText(noteWindowString(QStringLiteral("This action cannot be undone.")));
    alert.addButtonWithTitle(noteWindowString(QStringLiteral("OK")));
    alert.addButtonWithTitle(noteWindowString(QStringLiteral("Cancel")));
    if (alert.runModal() != platform::AlertFirstButtonReturn)
        return;
    QKLibrary* library = _note->library();
    // Holds the note through the removal, during which handlers may change what this window refers
    // to.
    const std::shared_ptr<QKNote> note = _note;
    library->removeRecord(note);
    platform::Error error;
    if (!library->save(&error)) {
        auto sheet = std::make_shared<platform::Alert>(platform::Alert::alertWithError(error));
        sheet->beginSheetModalForWindow(this, [sheet](qint64) {});
    }
    syncWhenIdle(library);
}

void LWNoteWindowController::viewPrivateNote()
{
    // A key already held means the note is open, so the password is not asked for twice. These
    // conditions match those that enable the View item.
    if (!_note || !_note->isPrivate() || !_note->isEncrypted() || _cipher)
        return;
    QByteArray clear;
    std::unique_ptr<QKNoteCipher> cipher
        = DZDecryptionPasswordWindowController::openNote(*_note, this, &clear);
    if (!cipher)
        return;
    _cipher = std::move(cipher);
    _clearContents = clear;
    // The key is stored before this call and the note object is the same, so setNote() keeps the
    // key, tries it on the stored contents and replaces the placeholder.
    setNote(_note, _isNew);
}

void LWNoteWindowController::insertDate()
{
    // The view is tested first, so nothing is inserted into a note of another kind. The edit is
    // marked only if the insertion reports success. The date takes the place of the selected text.
    if (noteTextView()
        && platform::insertTextIntoView(_noteTxt,
            QLocale().toString(QDate::currentDate(), QLocale::LongFormat),
            platform::TextInsertion::ReplacingSelection, true))
        markEdited();
}

void LWNoteWindowController::insertTime()
{
    // Unlike the date, the time goes in front of the selection and leaves the selected text in
    // place.
    if (noteTextView()
        && platform::insertTextIntoView(_noteTxt,
            QLocale().toString(QTime::currentTime(), QLocale::ShortFormat),
            platform::TextInsertion::BeforeSelection, true))
        markEdited();
}

// Choosing a folder only marks the window as modified. The note is moved when saveDocument() runs,
// so closing without saving leaves it where it was.
void LWNoteWindowController::folderChosen()
{
    markEdited();
}

// Changes made by setNote() and those under a placeholder stop here. Validating the toolbar
// afterwards enables Save, which depends on the modified mark.
void LWNoteWindowController::markEdited()
{
    if (_loading || _placeholderShown)
        return;
    setWindowModified(true);
    _toolbar->validateVisibleItems();
}

QString LWNoteWindowController::defaultTitleOfUntitledNote() const
{
    QString title = noteWindowString(QStringLiteral("Untitled Note"));
    // With a contact named Ann Lee the untranslated result is Untitled Note (Ann Lee); without one
    // it is Untitled Note.
    if (_contact)
        title += noteWindowString(QStringLiteral(" (%@)"), { _contact->fullName() });
    return title;
}

// The places are filled in order, the note's title first and then the contact's name, so a
// translated text has to mention them in that order too.
QString LWNoteWindowController::localizedSaveChangesConfirmationString() const
{
    if (_contact)
        return noteWindowString(
            QStringLiteral("Do you want to save changes to \u201C%@\u201D which is attached to %@?"),
            { _titleTxt->text(), _contact->fullName() });
    return noteWindowString(
        QStringLiteral("Do you want to save changes to the note \u201C%@\u201D?"), { _titleTxt->text() });
}

void LWNoteWindowController::updateWindowTitleWithString(const QString& text)
{
    QString title = text.isEmpty() ? defaultTitleOfUntitledNote() : text;
    if (isReadOnly())
        title += noteWindowString(QStringLiteral(" (Read-Only)"));
    // Qt replaces [*] with the platform's modified mark, or removes it while the window is
    // unmodified. setWindowModified() needs it in the title to show anything there.
    setWindowTitle(title + QStringLiteral("[*]"));
}

void LWNoteWindowController::titleDidChange()
{
    updateWindowTitleWithString(_titleTxt->text());
    markEdited();
}

// Playback and loading are stopped here because the views may still exist for a while after
// closing. At most one kind of view is present, so the other pointers are null.
void LWNoteWindowController::windowWillClose()
{
    if (_noteMovieView)
        _noteMovieView->pauseMovie();
    if (_noteAudioView)
        _noteAudioView->pauseAudio();
    if (_noteWebArchiveView)
        _noteWebArchiveView->stopLoading();
    if (_noteBookmarkView)
        _noteBookmarkView->stopLoading();
    // The clear text of a private note goes with the window.
    _clearContents.fill('\0');
    _clearContents.clear();
    _cipher.reset();
}

// Closes the window when its note is among the deleted records. A new note is passed over, since
// it is not in the library yet and cannot have been deleted there.
void LWNoteWindowController::notesDeleted(const platform::Notification& notification)
{
    if (!_note || _isNew)
        return;
    if (!recordListHoldsNote(
            notification.userInfo.value(QKLibraryDeletedRecordsKey).value<QKRecordList>(), *_note))
        return;
    // Cleared before closing: there is no stored note left to save the edits to, so they must not
    // hold the window open.
    setWindowModified(false);
    closeWithoutAsking();
}

// Reloads the note when it is among the records modified outside. The flag keeps a second notice,
// arriving while the alert runs its own event loop, from opening another alert on top.
void LWNoteWindowController::noteChangedExternally(const platform::Notification& notification)
{
    if (!_note || _isNew || _askingAboutExternalChange)
        return;
    for (const QKRecordRef& record :
        notification.userInfo.value(QKLibraryModifiedRecordsKey).value<QKRecordList>()) {
        if (!record || record->uniqueId().compare(_note->uniqueId(), Qt::CaseInsensitive) != 0)
            continue;
        const auto stored = qkRecordCast<QKNote>(record);
        if (!stored)
            return;
        // An unmodified window has nothing to lose and is reloaded without a question.
        if (isWindowModified()) {
            // Unsaved edits are not dropped without asking.
            _askingAboutExternalChange = true;
            platform::Alert alert;
            alert.setMessageText(
                noteWindowString(QStringLiteral("The note \u201C%@\u201D was changed by another program."),
                    { _titleTxt->text() }));
            alert.setInformativeText(noteWindowString(
                QStringLiteral("Do you want to keep your changes, or show the note as it is stored now?")));
            alert.addButtonWithTitle(noteWindowString(QStringLiteral("Keep My Changes")));
            alert.addButtonWithTitle(noteWindowString(QStringLiteral("Show Stored Note")));
            const qint64 answer = alert.runModal();
            _askingAboutExternalChange = false;
            // Any answer other than the first button falls through to the reload, which drops the
            // edits.
            if (answer == platform::AlertFirstButtonReturn)
                return;
        }
        // The record may be another object for the same id. In that case setNote() drops the key,
        // and a private note shows its placeholder again until the password is entered.
        setNote(stored, false);
        return;
    }
}

QStringList LWNoteWindowController::toolbarAllowedItemIdentifiers(platform::Toolbar*)
{
    return { LWSaveToolbarIdentifier, LWDeleteToolbarIdentifier, LWViewToolbarIdentifier,
        platform::ToolbarSeparatorItemIdentifier, platform::ToolbarSpaceItemIdentifier,
        platform::ToolbarFlexibleSpaceItemIdentifier };
}

QStringList LWNoteWindowController::toolbarDefaultItemIdentifiers(platform::Toolbar*)
{
    return { LWSaveToolbarIdentifier, LWDeleteToolbarIdentifier, LWViewToolbarIdentifier };
}

// Builds an item from the table entry with the given identifier. Labels and tool tips are keys of
// the Toolbar string table, not of the default one. An unknown identifier is logged and gives
// null.
std::unique_ptr<platform::ToolbarItem> LWNoteWindowController::itemForItemIdentifier(
    platform::Toolbar*, const QString& identifier, bool)
{
    const struct {
        // Bound to the identifier constants at the top, which exist for the whole run, so the
        // table copies no strings.
        const QString& identifier;
        const char* image;
        const char* label;
        const char* toolTip;
        const char* action;
    } items[] = {
        { LWSaveToolbarIdentifier, "save", "Save", "Saves changes made to the note", "saveDocument:" },
        { LWDeleteToolbarIdentifier, "delete", "Delete", "Removes the note from the database",
            "deleteNote:" },
        { LWViewToolbarIdentifier, "SecurityLarge", "View", "Views a private note (requires a password)",
            "viewPrivateNote:" },
    };
    for (const auto& entry : items) {
        if (entry.identifier != identifier)
            continue;
        auto item = std::make_unique<platform::ToolbarItem>(identifier);
        const QString table = QStringLiteral("Toolbar");
        item->setLabel(noteWindowString(QString::fromLatin1(entry.label), {}, table));
        item->setToolTip(noteWindowString(QString::fromLatin1(entry.toolTip), {}, table));
        // QIcon::fromTheme() gives an empty icon for a name the theme lacks. The item is still
        // created and works through its label.
        item->setImage(QIcon::fromTheme(QString::fromLatin1(entry.image)));
        item->setAction(QString::fromLatin1(entry.action));
        return item;
    }
    platform::logWarning(
        QStringLiteral("Warning: Unknown identifier %1 in LWNoteWindowController toolbar").arg(identifier));
    return nullptr;
}

// Decides whether a command is enabled, from the modified mark, the note's state and the view on
// display. An action not named here is enabled.
bool LWNoteWindowController::validateUserInterfaceItem(platform::ValidatedItem& item)
{
    const QString action = item.action();
    if (action == QLatin1String("saveDocument:")) {
        // Items with an identifier keep the label given to them when they were built; others get
        // their title here.
        if (item.itemIdentifier().isEmpty())
            item.setTitle(noteWindowString(QStringLiteral("Save Note")));
        return isWindowModified();
    }
    if (action == QLatin1String("deleteNote:"))
        return !_isNew && _note;
    if (action == QLatin1String("viewPrivateNote:"))
        return _note && _note->isPrivate() && _note->isEncrypted() && !_cipher;
    if (action == QLatin1String("insertDate:") || action == QLatin1String("insertTime:"))
        return noteTextView() != nullptr;
    return true;
}

// Makes one note per path and returns how many were stored. Every file has its own save, so one
// failure does not undo the others: of three paths with the second unreadable, two are added and
// the result is 2. The link choice is remembered even if nothing is added.
int LWNoteWindowController::addFileNotes(
    const QStringList& paths, const std::shared_ptr<QKPerson>& person, bool link)
{
    platform::UserDefaults::standardUserDefaults().setBool(link, linkFilesDefaultsKey);
    QKLibrary* library
        = person && person->library() ? person->library() : QKLibraryManager::sharedManager().localLibrary();
    if (!library)
        return 0;
    int added = 0;
    for (const QString& path : paths) {
        auto note = std::make_shared<QKNote>();
        // Kind 9 is the one showContentsOfKind() opens in a file view.
        note->setWindowType(9);
        note->setTitle(QFileInfo(path).fileName());
        // A linked note stores no contents, just the URL set below. The file is not read in that
        // case, so an unreadable one is noticed only when copying.
        if (!link) {
            const auto wrapper = QKFileWrapper::wrapperWithPath(path);
            if (!wrapper) {
                platform::Alert::presentError(
                    platform::Error::withDescription(QStringLiteral("NSCocoaErrorDomain"), 260,
                        noteWindowString(
                            QStringLiteral("The file \u201C%@\u201D could not be read."), { path })));
                // The note has not been added to the library at this point, so there is nothing to
                // take back.
                continue;
            }
            note->setContents(wrapper->serializedRepresentation());
        }
        note->setSearchableContents(QFileInfo(path).fileName());
        note->setURL(QKNoteFileAddress::URLForFilename(path, link));
        const auto folder = library->unfiledFolder();
        library->addRecord(note);
        if (folder) {
            folder->addNote(note);
            library->updateRecord(folder);
        }
        if (person) {
            note->linkToPerson(person);
            library->updateRecord(person);
        }
        platform::Error error;
        if (!library->save(&error)) {
            // Unstaged, so that the next file's save does not fail on it again.
            library->removeRecord(note);
            platform::Alert::presentError(error);
            continue;
        }
        ++added;
    }
    // One request covers the whole batch instead of one per file.
    syncWhenIdle(library);
    return added;
}

// Opens the panel and returns at once; the notes are made in the callback given to begin(). The
// two radio buttons decide whether the files are linked or copied, starting from the remembered
// choice.
void LWNoteWindowController::makeNewFileNoteTypeWithWindowForOpenSheet(
    QWidget* window, const std::shared_ptr<QKPerson>& person)
{
    auto* panel = new platform::OpenPanel(window, noteWindowString(QStringLiteral("Add Files")), {});
    panel->setFileMode(QFileDialog::ExistingFiles);
    panel->setAllowsMultipleSelection(true);
    auto* accessory = new QWidget(panel);
    auto* linkButton = new QRadioButton(noteWindowString(QStringLiteral("Link to the files")), accessory);
    auto* copyButton
        = new QRadioButton(noteWindowString(QStringLiteral("Copy the files into the notes")), accessory);
    auto* accessoryLayout = new QHBoxLayout(accessory);
    accessoryLayout->addWidget(linkButton);
    accessoryLayout->addWidget(copyButton);
    (platform::UserDefaults::standardUserDefaults().boolForKey(linkFilesDefaultsKey) ? linkButton
                                                                                     : copyButton)
        ->setChecked(true);
    // The buttons are placed if the panel uses a grid layout. Rows count from 0, so in a grid of
    // four rows rowCount() is 4, the first free row, and the widget spans all columns there.
    if (auto* grid = qobject_cast<QGridLayout*>(panel->layout()))
        grid->addWidget(accessory, grid->rowCount(), 0, 1, grid->columnCount());
    // The panel is gone when the choice arrives: the button is read as it ends.
    auto link = std::make_shared<bool>(false);
    // Both handlers share the bool, so the choice survives the panel and its buttons. Being tied
    // to the panel, this connection ends with it and cannot read a deleted button.
    QObject::connect(
        panel, &QDialog::finished, panel, [link, linkButton] { *link = linkButton->isChecked(); });
    // The contact is captured by value, which keeps it alive however long the panel stays open.
    panel->begin(window, [person, link](const QStringList& paths) { addFileNotes(paths, person, *link); });
}
