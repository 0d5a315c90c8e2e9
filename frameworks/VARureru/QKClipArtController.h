// The photo browser: the folders of the user's pictures folder in a list, a
// name search, and a grid of the chosen folder's pictures, decoded small and
// only for the cells in view (from the shared thumbnail cache when it has
// them). A double-click inserts the picture through the host; pictures drag
// out as files.
#pragma once

#include "platform/appkit/ImageBrowserDataSource.h"
#include "platform/appkit/ImageBrowserDelegate.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QStringList>

#include <memory>

class QLineEdit;
class QListWidget;
class QWidget;
class QKClipArtBrowserView;

class QKClipArtController : public platform::ImageBrowserDataSource, public platform::ImageBrowserDelegate {
public:
    // The browser type; 2 is the photo browser.
    explicit QKClipArtController(qint64 type);
    ~QKClipArtController() override;
    QKClipArtController(const QKClipArtController&) = delete;
    QKClipArtController& operator=(const QKClipArtController&) = delete;

    qint64 type() const { return _type; }
    QWidget* view();
    // The design editor the pictures go to; not owned.
    void setEditController(QObject* editor) { _editController = editor; }
    void drawerResized();

    // Reads the folder list again, keeping the chosen folder when it is still there.
    void cleanupAfterLoading();
    // Shows the pictures of the chosen folder (the first when none is chosen).
    void tableViewSelectionDidChange();
    // Filters the grid by name; no string shows every picture.
    void processSearchStr(const QString& search = QString());

    // Asked by the browser of its host.
    virtual double zoomFactor() const { return 1.0; }
    virtual QRectF topPageRect() const { return {}; }

    const QString& rootFolder() const { return _rootFolder; }
    const QStringList& folders() const { return _folders; }
    const QStringList& pictures() const { return _pictures; }
    QString selectedFolder() const;
    QKClipArtBrowserView* browserView() const { return _browser; }

    // platform::ImageBrowserDataSource
    qsizetype numberOfItemsInImageBrowser(platform::ImageBrowserView* browser) override;
    platform::ImageBrowserItem imageBrowserItemAtIndex(
        platform::ImageBrowserView* browser, qsizetype index) override;
    // platform::ImageBrowserDelegate
    void imageBrowserCellWasDoubleClickedAtIndex(
        platform::ImageBrowserView* browser, qsizetype index) override;

protected:
    // Puts the picture into the host's design.
    virtual void insertImageAtPath(const QString& path) { }

    QPointer<QObject> _editController;

private:
    void buildView();
    void reloadGrid();

    qint64 _type;
    QString _rootFolder;
    QStringList _folders;
    QStringList _pictures;
    QString _search;
    std::unique_ptr<QWidget> _view;
    QListWidget* _folderList = nullptr;
    QLineEdit* _searchField = nullptr;
    QKClipArtBrowserView* _browser = nullptr;
};
