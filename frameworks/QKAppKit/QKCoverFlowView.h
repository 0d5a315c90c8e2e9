// The maker's cover-flow view: the items of a data source in a row, the
// selected one large in the middle and its neighbours turned away on either
// side. Pictures are read on worker threads like the image browser's.
#pragma once

#include "platform/appkit/ImageBrowserItem.h"
#include "platform/appkit/ThumbnailCache.h"
#include "platform/appkit/ThumbnailLoader.h"

#include <QWidget>

#include <memory>

class QKCoverFlowView;

class QKCoverFlowViewDataSource {
public:
    virtual ~QKCoverFlowViewDataSource() = default;
    virtual qsizetype numberOfItemsInCoverFlowView(QKCoverFlowView* view) = 0;
    virtual platform::ImageBrowserItem coverFlowViewItemAtIndex(QKCoverFlowView* view, qsizetype index) = 0;
};

class QKCoverFlowView : public QWidget {
public:
    explicit QKCoverFlowView(QWidget* parent = nullptr);
    ~QKCoverFlowView() override;

    // Not owned.
    void setDataSource(QKCoverFlowViewDataSource* dataSource);
    void reloadData();
    qsizetype numberOfItems() const { return _count; }

    // -1 when there are no items.
    qsizetype selectedIndex() const { return _selectedIndex; }
    void setSelectedIndex(qsizetype index);

    // Neighbours shown on each side of the selected item.
    static constexpr int sideCount = 4;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QRectF coverFrame(qsizetype index) const;
    platform::ImageBrowserItem item(qsizetype index);
    void arrived(const QString& uid, qint64 version, const QImage& image);

    QKCoverFlowViewDataSource* _dataSource = nullptr;
    qsizetype _count = 0;
    qsizetype _selectedIndex = -1;
    QHash<qsizetype, platform::ImageBrowserItem> _items;
    platform::ThumbnailCache _cache;
    std::unique_ptr<platform::ThumbnailLoader> _loader;
};
