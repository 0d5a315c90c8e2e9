// The note of the tab's day in one text view: the daily note (folder type 1)
// or the journal entry (type 4). A day without a note shows a fresh one that
// is stored only at its first save. Private notes show a locked page with a
// View button until their password is given; the opened key stays in memory
// only, until the page locks again, and nothing but sealed contents is stored.
#pragma once

#include "platform/foundation/Error.h"

#include <QDateTime>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <memory>

class QKLibrary;
class QKNote;
class QKNoteCipher;
class QKNoteFolder;
class QTextEdit;
class QWidget;

class LWCalendarNotePage {
public:
    static constexpr int dailyNotesFolderType = 1;
    static constexpr int journalFolderType = 4;

    LWCalendarNotePage(int folderType, QTextEdit* view);
    ~LWCalendarNotePage();

    int folderType() const { return _folderType; }
    QTextEdit* view() const { return _view; }
    const std::shared_ptr<QKNote>& note() const { return _note; }
    bool isNew() const { return _isNew; }
    bool isUnlocked() const { return _cipher != nullptr; }
    // The View button over a locked private note; null until first needed.
    QPushButton* viewButton() const;
    // Asked for when the View button is clicked.
    void setViewAction(std::function<void()> action) { _viewAction = std::move(action); }

    // The library's first folder of this page's type.
    std::shared_ptr<QKNoteFolder> folder(QKLibrary* library) const;
    // Finds the day's note (or makes a fresh one) and shows it.
    void loadForDate(QKLibrary* library, const QDateTime& date);
    // Shows the note in the view.
    void display(QKLibrary* library);
    // Makes the note to show (journal steps).
    void setNote(const std::shared_ptr<QKNote>& note, bool isNew);

    // Stores the view's text into the note: a fresh note gets the title and
    // the day as its creation date and joins the folder. False with the
    // library's error when the save failed; the text then stays unsaved.
    // askPassword gives the key of a new private note (none: not stored).
    bool save(QKLibrary* library, const QDateTime& day, const QString& title, platform::Error* error,
        const std::function<std::unique_ptr<QKNoteCipher>()>& askPassword = {});

    // A private note opened with its key shows its text.
    bool unlock(std::unique_ptr<QKNoteCipher> cipher, const QByteArray& clear);
    // Forgets the key; the note shows locked at its next display.
    void lock();

    // A new note's title from the note-taking product's settings: its custom
    // format for the folder type when it uses one, else the standard title.
    static QString titleForNewNote(int folderType, const QDateTime& date);

    // The text shown in place of a note that holds none of its own.
    static QString tooLargeText();
    static QString privateNoteText();

private:
    void showResource(const QString& text);
    void placeViewButton();

    int _folderType;
    QPointer<QTextEdit> _view;
    std::shared_ptr<QKNote> _note;
    bool _isNew = false;
    std::unique_ptr<QKNoteCipher> _cipher;
    QString _clearText;
    QPointer<QPushButton> _viewButton;
    std::function<void()> _viewAction;
};
