// Movie notes.
#include "frameworks/QKQTKit/QKMovieBrowserView.h"

#include <QMediaPlayer>
#include <QVBoxLayout>
#include <QVideoWidget>

// Adds a video widget above the inherited play button and makes it the player's output; loading
// and playback stay in the base.
QKMovieBrowserView::QKMovieBrowserView(QWidget* parent)
    : QKMediaBrowserView(parent)
    , _video(new QVideoWidget)
{
    mediaLayout()->insertWidget(0, _video, 1);
    player()->setVideoOutput(_video);
}

QKMovieBrowserView::~QKMovieBrowserView() = default;
