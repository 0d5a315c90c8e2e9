// Note windows.
#include "Organizer/Source/notes/LWNoteWindowController.h"

#include "Organizer/Source/shell/LWPreferences.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKNoteFolder.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"
#include "platform/appkit/Alert.h"

#include <QLineEdit>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const QString folderNotesRelation = QStringLiteral("notes");

} // namespace

LWNoteWindowController::LWNoteWindowController(QWidget* parent)
    : LWSaveableWindowController(parent)
    , _titleTxt(new QLineEdit(this))
    , _noteTxt(new QTextEdit(this))
    , _contentLayout(new QVBoxLayout)
{
    _noteTxt->setAcceptRichText(false);
    _noteTxt->setUndoRedoEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(_contentLayout);
    layout->addWidget(_titleTxt);
    layout->addWidget(_noteTxt, 1);
    connect(_titleTxt, &QLineEdit::textEdited, this, [this] { titleDidChange(); });
    connect(_noteTxt, &QTextEdit::textChanged, this, [this] {
        if (!_loading)
            setWindowModified(true);
    });
}

LWNoteWindowController::~LWNoteWindowController() = default;

void LWNoteWindowController::setContact(const std::shared_ptr<QKPerson>& contact)
{
    _contact = contact;
}

void LWNoteWindowController::setNote(const std::shared_ptr<QKNote>& note, bool isNewNote)
{
    _note = note;
    _isNewNote = isNewNote;
    const QString title = note ? note->valueForProperty(QKNoteTitleProperty).toString() : QString();
    _titleTxt->setText(title.isEmpty() ? defaultTitleOfUntitledNote() : title);
    setWindowTitle(_titleTxt->text() + QStringLiteral("[*]"));
    _loading = true;
    _noteTxt->setPlainText(note ? QString::fromUtf8(note->contents()) : QString());
    _loading = false;
}

bool LWNoteWindowController::saveDocument()
{
    if (!_note)
        return false;
    QKLibrary* library = _note->library();
    if (!library)
        library = _contact && _contact->library() ? _contact->library()
                                                  : QKLibraryManager::sharedManager().localLibrary();
    _note->setValue(_titleTxt->text(), QKNoteTitleProperty);
    _note->setContents(_noteTxt->toPlainText().toUtf8());
    if (_isNewNote) {
        if (_contact)
            _note->linkToPerson(_contact);
        library->addRecord(_note);
        if (const auto folder = library->unfiledFolder()) {
            folder->addMemberId(folderNotesRelation, _note->uniqueId());
            library->updateRecord(folder);
        }
    } else {
        library->updateRecord(_note);
    }
    platform::Error error;
    if (!library->save(&error)) {
        platform::Alert::alertWithError(error).beginSheetModalForWindow(this, [](qint64) {});
        return false;
    }
    setWindowModified(false);
    _isNewNote = false;
    if (library == QKLibraryManager::sharedManager().localLibrary())
        QKSyncLauncher::sharedLauncher().doSyncWhenIdle();
    return true;
}

QString LWNoteWindowController::defaultTitleOfUntitledNote() const
{
    QString title = tr("Untitled Note");
    if (_contact)
        title += QStringLiteral(" (%1)").arg(_contact->fullName());
    return title;
}

void LWNoteWindowController::titleDidChange()
{
    setWindowTitle(_titleTxt->text() + QStringLiteral("[*]"));
    setWindowModified(true);
}
