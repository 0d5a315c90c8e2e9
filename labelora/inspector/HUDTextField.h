// The inspector's text field: three pieces behind white text; gaining focus
// selects the whole text, and the click that gave the focus keeps it selected
// for overtyping.
#pragma once

#include <QLineEdit>

class HUDTextField : public QLineEdit {
public:
    explicit HUDTextField(QWidget* parent = nullptr);

    static void getFieldImage(QImage* left, QImage* right, QImage* center);
    bool selectAllText() const { return _selectAllText; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool _selectAllText = false;
};
