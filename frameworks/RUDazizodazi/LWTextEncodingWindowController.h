// The modal chooser that asks for the text encoding of calendar or contact
// data whose encoding cannot be told, and the callers' loop around it: run
// the chooser, decode, tell the user when that fails, and run it again.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QDialog;
class QLabel;
class QPushButton;

namespace platform {
class PopUpButton;
}

class LWTextEncodingWindowController {
public:
    // What the data is, for the explanation and the failure alert.
    enum class DataKind { Calendar, Card };

    LWTextEncodingWindowController();
    ~LWTextEncodingWindowController();
    LWTextEncodingWindowController(const LWTextEncodingWindowController&) = delete;
    LWTextEncodingWindowController& operator=(const LWTextEncodingWindowController&) = delete;

    QDialog* window() const { return _window.get(); }

    bool showsCardExplanation() const;
    // Shows the contact explanation and hides the calendar one, or the opposite.
    void setShowsCardExplanation(bool shows);

    // Stops the modal run of this window, else closes it, else ends it as a sheet.
    void okClicked();
    // The encoding number of the selected item.
    quint32 chosenEncoding() const;

    // Decodes the data in encodings the user chooses until one decodes it;
    // Mac OS Roman takes any bytes, so the loop ends. The chosen encoding goes to
    // *chosen.
    static QString decodeChoosingEncoding(const QByteArray& data, DataKind kind, quint32* chosen = nullptr);

    QLabel* _calExplanationTxt = nullptr;
    QLabel* _cardExplanationTxt = nullptr;
    platform::PopUpButton* _encodingsPopUp = nullptr;
    QPushButton* _okButton = nullptr;

private:
    void awakeFromNib();

    std::unique_ptr<QDialog> _window;
};
