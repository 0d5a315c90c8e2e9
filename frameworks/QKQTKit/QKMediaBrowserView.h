// The base of the movie and sound note views: a media player over the note's
// bytes (or the linked file) with a play and pause button.
#pragma once

#include "frameworks/QKQTKit/QKBrowserView.h"

class QAudioOutput;
class QBuffer;
class QMediaPlayer;
class QPushButton;
class QVBoxLayout;

class QKMediaBrowserView : public QKBrowserView {
    Q_OBJECT
public:
    explicit QKMediaBrowserView(QWidget* parent = nullptr);
    ~QKMediaBrowserView() override;

    QMediaPlayer* player() const { return _player; }
    bool isPlaying() const;
    void play();
    void pause();

protected:
    void reload() override;
    QVBoxLayout* mediaLayout() const { return _layout; }

private:
    QMediaPlayer* _player;
    QAudioOutput* _audio;
    QBuffer* _buffer = nullptr;
    QPushButton* _playPause;
    QVBoxLayout* _layout;
};
