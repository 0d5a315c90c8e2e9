// The base window of an editable record: the edited mark is the window's
// modified flag; closing an edited window asks in a sheet whether to save,
// and quitting asks every edited window in turn, from the last one opened.
#pragma once

#include <QWidget>

#include <functional>

class LWSaveableWindowController : public QWidget {
    Q_OBJECT
public:
    // The sheet's answers: default, alternate, other.
    enum SaveSheetCode { SaveCode = 1, DontSaveCode = 0, CancelCode = -1 };

    explicit LWSaveableWindowController(QWidget* parent = nullptr);
    ~LWSaveableWindowController() override;

    // Subclasses store the record and clear the edited flag; a store that
    // fails leaves the window edited. YES when it was saved.
    virtual bool saveDocument();
    // The sheet's question, filled in.
    virtual QString localizedSaveChangesConfirmationString() const;
    // YES when the window may close now; an edited window shows the save
    // sheet instead and answers NO.
    virtual bool windowShouldClose();
    // The save command is enabled only while the window is edited.
    bool canSave() const { return isWindowModified(); }
    // Closes without asking.
    void closeWithoutAsking();

    // Every saveable window, oldest first, and those of them edited.
    static QList<LWSaveableWindowController*> windowList();
    static QList<LWSaveableWindowController*> editedWindows();
    // Starts the quit walk; the reply gets YES when every edited window was
    // saved or discarded, NO at a Cancel or a failed store.
    static void reviewChangesAndQuit(std::function<void(bool)> reply);
    // The reply the walk gives when it ends (the terminate request pending).
    static void setPendingQuitReply(std::function<void(bool)> reply);
    // One step of the walk: NO answers the pending quit with NO; YES asks
    // the last edited window, or answers YES when none is left.
    static void reviewChangesAndQuitEnumeration(bool proceed);

signals:
    // The window is closing for good (its will-close notice).
    void windowClosing();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The window is about to close for good.
    virtual void windowWillClose() { }

    // The record was made for this window and is not stored yet.
    bool _isNew = false;

private:
    void askToSave(bool continueQuit);
    void closeSheetDidEnd(int code, bool continueQuit);
    void closeSheetWillEnd(int code, bool continueQuit);

    bool _closingWithoutAsking = false;
    bool _sheetShown = false;
};
