// The inspector's label: white text over a black copy one point lower.
#pragma once

#include <QLabel>

class HUDLabel : public QLabel {
public:
    explicit HUDLabel(const QString& text = {}, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
