// A bookmark note: its address, editable, and a button that opens it in the
// desktop's web browser. Nothing is loaded inside the window.
#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;
class QPushButton;

class QKBookmarkBrowserView : public QWidget {
    Q_OBJECT
public:
    explicit QKBookmarkBrowserView(QWidget* parent = nullptr);
    ~QKBookmarkBrowserView() override;

    void setURL(const QString& url);
    QString URL() const;
    // Only web addresses open.
    bool openInBrowser() const;
    void stopLoading() { }
    QLineEdit* addressField() const { return _address; }

signals:
    void contentsEdited();

private:
    QLineEdit* _address;
    QPushButton* _open;
};
