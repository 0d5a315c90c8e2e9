// A file note: the file's name and size, and buttons that open the file with
// its application or show it in the file manager. A copied file is written
// into the temporary folder to be opened; its bytes may be bare (a drop) or
// a file wrapper (the open panel).
#pragma once

#include "frameworks/QKQTKit/QKBrowserView.h"

class QLabel;
class QPushButton;

class QKFileBrowserView : public QKBrowserView {
    Q_OBJECT
public:
    explicit QKFileBrowserView(QWidget* parent = nullptr);
    ~QKFileBrowserView() override;

    QString displayName() const;
    // The file's own bytes: a wrapper's contents, or the bytes as given.
    QByteArray fileBytes() const;
    qint64 fileSize() const;
    // The path opened: the linked file, or the copy written for it; none
    // when it could not be written.
    QString pathToOpen() const;
    bool openFile() const;
    bool revealFile() const;

    QLabel* nameLabel() const { return _name; }
    QLabel* sizeLabel() const { return _size; }
    QPushButton* revealButton() const { return _reveal; }

protected:
    void reload() override;

private:
    QLabel* _name;
    QLabel* _size;
    QPushButton* _open;
    QPushButton* _reveal;
};
