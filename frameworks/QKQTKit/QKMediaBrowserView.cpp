// Movie and sound note base.
#include "frameworks/QKQTKit/QKMediaBrowserView.h"

#include <QAudioOutput>
#include <QBuffer>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The GStreamer back end fails hard where its elements are missing; the
// FFmpeg one needs nothing more. A back end the user chose is kept.
QObject* mediaBackendChosen(QObject* parent)
{
    // Qt Multimedia reads this variable when it loads its back end, so it must be set before the
    // first player is made.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    // Handing the parent back lets the call sit in the player's initialiser, where it runs just
    // before QMediaPlayer is constructed.
    return parent;
}

} // namespace

QKMediaBrowserView::QKMediaBrowserView(QWidget* parent)
    : QKBrowserView(parent)
    , _player(new QMediaPlayer(mediaBackendChosen(this)))
    , _audio(new QAudioOutput(this))
    , _playPause(new QPushButton(tr("Play")))
    , _layout(new QVBoxLayout(this))
{
    _player->setAudioOutput(_audio);
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->addWidget(_playPause, 0, Qt::AlignCenter);
    connect(_playPause, &QPushButton::clicked, this, [this] { isPlaying() ? pause() : play(); });
    // The label follows the player's state rather than the clicks, so it also returns to "Play"
    // when the media ends or reload stops it.
    connect(_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        _playPause->setText(state == QMediaPlayer::PlayingState ? tr("Pause") : tr("Play"));
    });
}

QKMediaBrowserView::~QKMediaBrowserView()
{
    // Stops playback while the buffer and the button, children that the base destructor deletes
    // later, still exist.
    _player->stop();
}

bool QKMediaBrowserView::isPlaying() const
{
    return _player->playbackState() == QMediaPlayer::PlayingState;
}

void QKMediaBrowserView::play()
{
    // Linked files set a source address and copied bytes a source device; with neither there is
    // nothing to play.
    if (!_player->source().isEmpty() || _player->sourceDevice())
        _player->play();
}

void QKMediaBrowserView::pause()
{
    if (isPlaying())
        _player->pause();
}

void QKMediaBrowserView::reload()
{
    // The order matters: the player is stopped and its source cleared before the buffer it may be
    // reading is deleted.
    _player->stop();
    _player->setSource(QUrl());
    delete _buffer;
    _buffer = nullptr;
    _playPause->setEnabled(!filename().isEmpty() || !data().isEmpty());
    if (isLinked()) {
        _player->setSource(QUrl::fromLocalFile(filename()));
    } else if (!data().isEmpty()) {
        _buffer = new QBuffer(this);
        // QBuffer ignores setData once it is open, so the bytes go in first.
        _buffer->setData(data());
        _buffer->open(QIODevice::ReadOnly);
        // The name's suffix tells the player the format.
        _player->setSourceDevice(
            _buffer, QUrl(QStringLiteral("file:///") + QFileInfo(filename()).fileName()));
    }
}
