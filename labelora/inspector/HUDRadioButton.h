// The inspector's radio button: its image for off and on, normal and pressed,
// and a white title.
#pragma once

#include <QImage>
#include <QRadioButton>

class HUDRadioButton : public QRadioButton {
public:
    explicit HUDRadioButton(const QString& title = {}, QWidget* parent = nullptr);

    // Selected 0 or 1; no image for any other value (a mixed state shows none).
    static QImage buttonImageSelected(int selected, bool hilited);

protected:
    void paintEvent(QPaintEvent* event) override;
};
