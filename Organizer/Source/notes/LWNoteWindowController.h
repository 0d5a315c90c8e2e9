// The window of one note of any kind: its title, its folder, and the kind's
// view in the content area (the text view for rich text, else a view of the
// media framework). Stores, moves and deletes the note, follows changes
// other programs make to it, and opens private notes with their password.
// Subclasses put their own controls above the title (`contentLayout`).
#pragma once

#include "Organizer/Source/notes/LWSaveableWindowController.h"
#include "platform/appkit/Responder.h"
#include "platform/appkit/Toolbar.h"
#include "platform/foundation/NotificationCenter.h"

#include <memory>

class QKAudioBrowserView;
class QKBookmarkBrowserView;
class QKFileBrowserView;
class QKFormView;
class QKImageBrowserView;
class QKLibrary;
class QKMovieBrowserView;
class QKNote;
class QKNoteCipher;
class QKNoteFolder;
class QKPDFBrowserView;
class QKPerson;
class QKRecord;
class QKWebArchiveBrowserView;
class QLabel;
class QLineEdit;
class QTextEdit;
class QVBoxLayout;

namespace platform {
class ContinuousSpellChecker;
class PopUpButton;
} // namespace platform

extern const QString LWNoteWindowToolbarIdentifier; // "NoteWindowToolbar"
extern const QString LWSaveToolbarIdentifier; // "SaveToolbarIdentifier"
extern const QString LWDeleteToolbarIdentifier; // "DeleteToolbarIdentifier"
extern const QString LWViewToolbarIdentifier; // "ViewToolbarIdentifier"

class LWNoteWindowController : public LWSaveableWindowController,
                               public platform::Responder,
                               public platform::ToolbarDelegate {
    Q_OBJECT
public:
    explicit LWNoteWindowController(QWidget* parent = nullptr);
    ~LWNoteWindowController() override;

    // The window for the note's communication type: an incoming call (1), an
    // outgoing call (2) or a plain note; shown in front. The window deletes
    // itself when it closes.
    static LWNoteWindowController* noteWindowWithNote(
        const std::shared_ptr<QKNote>& note, const std::shared_ptr<QKPerson>& contact, bool isNewNote);
    static int communicationTypeOfNote(const QKNote& note);

    // Keeps the contact and rebuilds the folder chooser from its library.
    virtual void setContact(const std::shared_ptr<QKPerson>& contact);
    const std::shared_ptr<QKPerson>& contact() const { return _contact; }
    void setNote(const std::shared_ptr<QKNote>& note) { setNote(note, false); }
    virtual void setNote(const std::shared_ptr<QKNote>& note, bool isNewNote);
    const std::shared_ptr<QKNote>& note() const { return _note; }
    bool isNewNote() const { return _isNew; }
    // Stores the title, the kind's content and the folder, then saves the
    // library; a failed save is shown as a sheet and leaves the window edited.
    bool saveDocument() override;
    virtual QString defaultTitleOfUntitledNote() const;
    QString localizedSaveChangesConfirmationString() const override;
    // After a confirmation; the window closes when the library announces it.
    void deleteNote();
    // Asks the password and shows the private note's content.
    void viewPrivateNote();
    void insertDate();
    void insertTime();
    void folderChosen();

    // A stored note of a folder without write access; never a new one.
    bool isReadOnly() const;
    bool showsPrivatePlaceholder() const;
    bool showsTooLargePlaceholder() const;
    QLineEdit* titleField() const { return _titleTxt; }
    // None once a kind view took the content area.
    QTextEdit* noteTextView() const;
    QLabel* readOnlyBadge() const { return _readOnlyImg; }
    platform::PopUpButton* folderPopUp() const { return _folderPopUp; }
    platform::Toolbar* toolbar() const { return _toolbar.get(); }
    QKPDFBrowserView* pdfBrowserView() const { return _notePDFView; }
    QKImageBrowserView* imageBrowserView() const { return _noteImageView; }
    QKMovieBrowserView* movieBrowserView() const { return _noteMovieView; }
    QKAudioBrowserView* audioBrowserView() const { return _noteAudioView; }
    QKWebArchiveBrowserView* webArchiveBrowserView() const { return _noteWebArchiveView; }
    QKBookmarkBrowserView* bookmarkBrowserView() const { return _noteBookmarkView; }
    QKFileBrowserView* fileBrowserView() const { return _noteFileView; }
    QKFormView* formView() const { return _noteFormView; }

    // Files as file notes of the person: copied into the note or linked by
    // their path; each one saved on its own, a failed one reported and the
    // others still added. The choice is remembered under
    // "LinkFilesWhenAddingToNote".
    static int addFileNotes(const QStringList& paths, const std::shared_ptr<QKPerson>& person, bool link);
    // The open panel that chooses those files, as a sheet on the window.
    static void makeNewFileNoteTypeWithWindowForOpenSheet(
        QWidget* window, const std::shared_ptr<QKPerson>& person);

    QStringList toolbarAllowedItemIdentifiers(platform::Toolbar* toolbar) override;
    QStringList toolbarDefaultItemIdentifiers(platform::Toolbar* toolbar) override;
    std::unique_ptr<platform::ToolbarItem> itemForItemIdentifier(
        platform::Toolbar* toolbar, const QString& identifier, bool willBeInserted) override;
    bool validateUserInterfaceItem(platform::ValidatedItem& item) override;

protected:
    QVBoxLayout* contentLayout() const { return _contentLayout; }
    // An edit of the title field.
    virtual void titleDidChange();
    void windowWillClose() override;
    void updateWindowTitleWithString(const QString& text);
    QKLibrary* libraryOfNote() const;

    std::shared_ptr<QKNote> _note;
    std::shared_ptr<QKPerson> _contact;
    QLineEdit* _titleTxt;
    QTextEdit* _noteTxt;

private:
    void buildNoteFolderMenu(const QList<std::shared_ptr<QKRecord>>& folders, int level);
    void showContentsOfKind(int windowType, const QByteArray& contents);
    void storeContentsOfKind(int windowType);
    void showPlaceholder(const QString& text);
    void replaceContentView(QWidget* view);
    void markEdited();
    // Editable text is checked while the setting is on.
    void updateSpellChecking();
    std::shared_ptr<QKNoteFolder> chosenFolder() const;
    // Stores the kind's content; a private note's sealed, after its key was
    // had (NO when the user gave no password: nothing is stored).
    bool storeContentsSealedWhenPrivate();
    void notesDeleted(const platform::Notification& notification);
    void noteChangedExternally(const platform::Notification& notification);

    QVBoxLayout* _contentLayout;
    QVBoxLayout* _contentArea;
    QWidget* _contentView = nullptr;
    QLabel* _readOnlyImg;
    platform::PopUpButton* _folderPopUp;
    std::unique_ptr<platform::Toolbar> _toolbar;
    QKPDFBrowserView* _notePDFView = nullptr;
    QKImageBrowserView* _noteImageView = nullptr;
    QKMovieBrowserView* _noteMovieView = nullptr;
    QKWebArchiveBrowserView* _noteWebArchiveView = nullptr;
    QKAudioBrowserView* _noteAudioView = nullptr;
    QKBookmarkBrowserView* _noteBookmarkView = nullptr;
    QKFileBrowserView* _noteFileView = nullptr;
    QKFormView* _noteFormView = nullptr;
    // A private note opened with its password: the key seals it again; the
    // clear contents live only here.
    std::unique_ptr<QKNoteCipher> _cipher;
    QByteArray _clearContents;
    bool _placeholderShown = false;
    bool _tooLargeShown = false;
    bool _loading = false;
    bool _askingAboutExternalChange = false;
    platform::ScopedObserver _libraryObserver;
    platform::ContinuousSpellChecker* _spellChecker;
    platform::ScopedObserver _settingsObserver;
};
