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

    // Mixed: some of the things it stands for have its choice and others not;
    // it then shows no image. Checking or unchecking it clears the mixed state.
    bool isMixed() const { return _mixed; }
    void setMixed(bool mixed);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool _mixed = false;
};
