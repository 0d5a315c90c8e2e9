// The base of the private-note password windows: a prompt, one or two
// password fields, a message line for a refused password, OK and Cancel.
// The typed passwords are cleared as soon as they were used; none is kept.
// Tests answer the window through a responder instead of showing it.
#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;

class DZPasswordWindowController : public QDialog {
    Q_OBJECT
public:
    // Called once per attempt with the window; answers the password typed,
    // or a null text for Cancel.
    using Responder = std::function<QString(DZPasswordWindowController&)>;
    static Responder setResponderForTesting(Responder responder);

    QString prompt() const;
    // The refusal of the last attempt; empty before the first.
    QString message() const;

protected:
    DZPasswordWindowController(const QString& prompt, bool confirms, QWidget* parent);
    ~DZPasswordWindowController() override;

    // YES when the password is taken; otherwise the subclass set a message
    // and the window asks again.
    virtual bool acceptPassword(const QString& password) = 0;
    void setMessage(const QString& text);
    // Runs until a password is taken (YES) or the user cancels (NO).
    bool runPasswordLoop();

private:
    void done(int result) override;
    bool confirmedPassword(QString* password);

    QLabel* _prompt;
    QLabel* _message;
    QLineEdit* _password;
    QLineEdit* _confirmation = nullptr;
};
