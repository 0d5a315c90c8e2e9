// The inspector's check box: its image for the off, on and mixed states, in a
// normal and a pressed form, and a white title.
#pragma once

#include <QCheckBox>
#include <QImage>

class HUDCheckbox : public QCheckBox {
public:
    explicit HUDCheckbox(const QString& title = {}, QWidget* parent = nullptr);

    // State 0 off, 1 on, -1 mixed; no image for any other state.
    static QImage checkboxImageSelected(int state, bool hilited);

protected:
    void paintEvent(QPaintEvent* event) override;
};
