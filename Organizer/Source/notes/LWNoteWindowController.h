// The window of one note: its title field and text. A new note is saved into
// the library's unfiled folder, linked to the window's contact; the window
// then asks for a sync when idle. Subclasses put their own controls above
// the title (`contentLayout`).
#pragma once

#include "Organizer/Source/notes/LWSaveableWindowController.h"

#include <memory>

class QKNote;
class QKPerson;
class QLineEdit;
class QTextEdit;
class QVBoxLayout;

class LWNoteWindowController : public LWSaveableWindowController {
    Q_OBJECT
public:
    explicit LWNoteWindowController(QWidget* parent = nullptr);
    ~LWNoteWindowController() override;

    virtual void setContact(const std::shared_ptr<QKPerson>& contact);
    const std::shared_ptr<QKPerson>& contact() const { return _contact; }
    virtual void setNote(const std::shared_ptr<QKNote>& note, bool isNewNote);
    const std::shared_ptr<QKNote>& note() const { return _note; }
    bool isNewNote() const { return _isNewNote; }
    // Stores the title and text into the note and saves its library; a
    // failed save is shown to the user and answers NO.
    bool saveDocument() override;
    virtual QString defaultTitleOfUntitledNote() const;

    QLineEdit* titleField() const { return _titleTxt; }
    QTextEdit* noteTextView() const { return _noteTxt; }

protected:
    QVBoxLayout* contentLayout() const { return _contentLayout; }
    // An edit of the title field.
    virtual void titleDidChange();

    std::shared_ptr<QKNote> _note;
    std::shared_ptr<QKPerson> _contact;
    QLineEdit* _titleTxt;
    QTextEdit* _noteTxt;
    bool _isNewNote = false;

private:
    QVBoxLayout* _contentLayout;
    bool _loading = false;
};
