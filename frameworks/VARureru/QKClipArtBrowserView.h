// The photo browser's grid: an image browser whose selected pictures drag
// out as file addresses, so any drop target that takes files takes them.
#pragma once

#include "platform/appkit/ImageBrowserView.h"
#include "platform/appkit/Pasteboard.h"

#include <QPointF>
#include <QStringList>

#include <functional>
#include <optional>

class QKClipArtBrowserView : public platform::ImageBrowserView {
public:
    explicit QKClipArtBrowserView(QWidget* parent = nullptr);

    // The paths of the items at the indexes.
    void setPathsForIndexes(std::function<QStringList(const QList<qsizetype>&)> paths)
    {
        _pathsForIndexes = std::move(paths);
    }

    // Puts the pictures of the items on the pasteboard as files; false when none.
    bool writeItemsToPasteboard(const QList<qsizetype>& indexes, platform::Pasteboard& pasteboard) const;

    // The mouse moves this far from the press before a drag starts.
    static constexpr double dragThreshold = 4;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void startDrag(const QPointF& pressPoint);

    std::function<QStringList(const QList<qsizetype>&)> _pathsForIndexes;
    std::optional<QPointF> _pressPoint;
};
