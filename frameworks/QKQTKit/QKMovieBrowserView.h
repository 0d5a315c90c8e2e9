// A movie note: the picture above the play button; paused when its window
// closes.
#pragma once

#include "frameworks/QKQTKit/QKMediaBrowserView.h"

class QVideoWidget;

class QKMovieBrowserView : public QKMediaBrowserView {
    Q_OBJECT
public:
    explicit QKMovieBrowserView(QWidget* parent = nullptr);
    ~QKMovieBrowserView() override;

    void pauseMovie() { pause(); }

private:
    QVideoWidget* _video;
};
