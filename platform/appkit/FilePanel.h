// The base of the open and save panels: Qt's own file dialog, in which
// packages (folders with one of the panel's extensions) are single items that
// are never entered, and which ends only once, on the turn after the choice,
// so that nothing that ends the panel runs inside the dialog's own events.
#pragma once

#include <QFileDialog>
#include <QStringList>

#include <functional>

namespace platform {

class FilePanel : public QFileDialog {
public:
    FilePanel(QWidget* parent, const QString& title, const QStringList& extensions);

    const QStringList& extensions() const { return _extensions; }
    // A folder whose name ends in one of the extensions.
    bool isPackage(const QString& path) const;
    // The paths chosen once the panel ended with a choice.
    QStringList chosenPaths() const { return _chosen; }

    // Shows the panel modal to its parent window and, once it has ended with a
    // choice and is hidden, hands the paths to the handler on a later turn; the
    // handler does not run once the context is gone. The panel deletes itself.
    void begin(QObject* context, std::function<void(const QStringList& paths)> didChoose);

protected:
    // Ends the panel with the paths on the next turn; later calls change nothing.
    void choose(const QStringList& paths, const QString& directory = {});
    bool isChoosing() const { return _choosing; }
    // A package the dialog entered; the panel goes back to the folder holding it.
    virtual void packageEntered(const QString& path) = 0;

private:
    QStringList _extensions;
    QStringList _chosen;
    bool _choosing = false;
};

} // namespace platform
