// The base of the note kind views: a file name with the bytes shown (none
// when the file is linked and read from its place), a magnification, and a
// signal for every change the user makes.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QWidget>

class QKBrowserView : public QWidget {
    Q_OBJECT
public:
    explicit QKBrowserView(QWidget* parent = nullptr);
    ~QKBrowserView() override;

    // The largest file a view reads or copies into a note.
    static constexpr qint64 maximumFileSize = 512LL * 1024 * 1024;

    // A name with no bytes is a linked file, read from its full path.
    virtual void setFilename(const QString& filename, const QByteArray& data);
    const QString& filename() const { return _filename; }
    const QByteArray& data() const { return _data; }
    bool isLinked() const { return _data.isEmpty() && !_filename.isEmpty(); }
    // The bytes shown: the given ones, or the linked file's.
    QByteArray contentBytes() const;
    virtual void setScale(double scale);
    double scale() const { return _scale; }

    // A recording handed over: linked views keep the path and read the file
    // there; others take its bytes in.
    void setLinked(bool linked) { _importsLinked = linked; }
    bool importFromFile(const QString& path);
    // A picture taken in as PNG bytes under the title's name.
    bool importImage(const QImage& image, const QString& title);
    // Renames the shown file and keeps its bytes.
    void setFilename(const QString& filename);
    void fireFileChanged() { emit contentsEdited(); }
    void updateURLField() { }

signals:
    void contentsEdited();

protected:
    virtual void reload() { }

private:
    QString _filename;
    QByteArray _data;
    double _scale = 1.0;
    bool _importsLinked = false;
};
