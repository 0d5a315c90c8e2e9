// A label with an engraved look: a read-only field without a frame draws its
// text over a white copy one point lower. Editable or framed fields draw as
// any text field.
#pragma once

#include <QLineEdit>

class LWBezeledTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit LWBezeledTextField(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
