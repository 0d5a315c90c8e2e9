// A sound note: the recording's name and a play button; paused when its
// window closes.
#pragma once

#include "frameworks/QKQTKit/QKMediaBrowserView.h"

class QLabel;

class QKAudioBrowserView : public QKMediaBrowserView {
    Q_OBJECT
public:
    explicit QKAudioBrowserView(QWidget* parent = nullptr);
    ~QKAudioBrowserView() override;

    void pauseAudio() { pause(); }

protected:
    void reload() override;

private:
    QLabel* _name;
};
