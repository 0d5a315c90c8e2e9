// The "Counter" sheet: start number, increment, leading zeros and number of
// digits of one counter field of a text graphic.
#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <memory>

class QCheckBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class RBTextArea;

class RBCounterController : public QObject {
public:
    RBCounterController();
    ~RBCounterController() override;

    // Fills the sheet from the field's rollover record and shows it on the window.
    void customizeCounterField(
        const QVariantMap& rolloverEntry, const std::shared_ptr<RBTextArea>& textObject, QWidget* parentWindow);
    // The check box, Save and Cancel.
    void counterSheetAction(QObject* sender);

    // Outlets.
    QPointer<QDialog> _counterWindow;
    QLineEdit* _startNumberField = nullptr;
    QLabel* _startNumberText = nullptr;
    QLineEdit* _incrementField = nullptr;
    QLabel* _incrementText = nullptr;
    QCheckBox* _leadingZerosButton = nullptr;
    QLineEdit* _numDigitsField = nullptr;
    QLabel* _numDigitsText = nullptr;
    QPushButton* _cancelCounterButton = nullptr;
    QPushButton* _saveCounterButton = nullptr;

private:
    void makeSheet();
    void enableNumDigits(bool enabled);
    void save();
    void close();

    QVariantMap _counterRolloverDict;
    std::shared_ptr<RBTextArea> _counterTextObj;
};
