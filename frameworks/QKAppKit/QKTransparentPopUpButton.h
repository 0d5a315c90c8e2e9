// A pop-up button drawn without bezel or background, its title and arrow
// only, for header strips and bottom bars.
#pragma once

#include <QComboBox>

class QKTransparentPopUpButton : public QComboBox {
    Q_OBJECT
public:
    explicit QKTransparentPopUpButton(QWidget* parent = nullptr);

    // The item whose data equals the value; false when there is none.
    bool selectItemWithRepresentedObject(const QVariant& value);

protected:
    void paintEvent(QPaintEvent* event) override;
};
