// The base window of an editable record: the edited mark is the window's
// modified flag; closing an edited window asks whether to save first.
#pragma once

#include <QWidget>

class LWSaveableWindowController : public QWidget {
    Q_OBJECT
public:
    explicit LWSaveableWindowController(QWidget* parent = nullptr);
    ~LWSaveableWindowController() override;

    // Subclasses store the record; YES when it was saved.
    virtual bool saveDocument();
    // YES when the window may close now: not edited, or the user chose to
    // save (and it worked) or to drop the changes.
    bool windowShouldClose();
    // The save command is enabled only while the window is edited.
    bool canSave() const { return isWindowModified(); }

signals:
    // The window is closing for good (its will-close notice).
    void windowClosing();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The window is about to close for good.
    virtual void windowWillClose() { }
};
