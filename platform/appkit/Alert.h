// Alerts with a message, an informative text, buttons and an optional
// suppression check box, run modally or as a sheet on a window; the answer is
// the return code of the button chosen. Tests answer alerts through a
// responder instead of showing them.
#pragma once

#include "platform/foundation/Error.h"

#include <QString>
#include <QStringList>

#include <functional>

class QMessageBox;
class QPushButton;
class QWidget;

namespace platform {

enum AlertReturnCode : qint64 {
    AlertFirstButtonReturn = 1000,
    AlertSecondButtonReturn = 1001,
    AlertThirdButtonReturn = 1002,
};

enum class AlertStyle { Warning, Informational, Critical };

class Alert {
public:
    Alert() = default;
    // The application's standard error alert: the error's description and "OK".
    static Alert alertWithError(const Error& error);
    // Shows the standard error alert modally.
    static void presentError(const Error& error);

    const QString& messageText() const { return _messageText; }
    void setMessageText(const QString& text) { _messageText = text; }
    const QString& informativeText() const { return _informativeText; }
    void setInformativeText(const QString& text) { _informativeText = text; }
    AlertStyle alertStyle() const { return _style; }
    void setAlertStyle(AlertStyle style) { _style = style; }
    const QStringList& buttons() const { return _buttons; }
    // Buttons answer AlertFirstButtonReturn, then the following codes, in the
    // order added; the first is the default button. An alert has at most three:
    // a fourth is not added.
    void addButtonWithTitle(const QString& title);
    bool showsSuppressionButton() const { return _showsSuppressionButton; }
    void setShowsSuppressionButton(bool shows) { _showsSuppressionButton = shows; }
    // The check box's title; "Do not show this message again" unless set.
    QString suppressionButtonTitle() const;
    void setSuppressionButtonTitle(const QString& title) { _suppressionButtonTitle = title; }
    // Whether the suppression check box was ticked when the alert ended.
    bool suppressionButtonState() const { return _suppressionButtonState; }
    void setSuppressionButtonState(bool state) { _suppressionButtonState = state; }

    // Runs the alert in its own window; "OK" when no button was added.
    qint64 runModal();
    // Shows the alert as a sheet on the window (modally when there is none, or
    // when the window has a sheet already) and calls the handler with the return
    // code when it ends; the suppression state is read by then. A sheet does
    // not block: the alert must live until its handler has run.
    void beginSheetModalForWindow(QWidget* window, const std::function<void(qint64)>& handler);

    // While a responder is set every alert is answered by it and never shown.
    using Responder = std::function<qint64(Alert&)>;
    static Responder setResponderForTesting(Responder responder);

private:
    qint64 run(QWidget* parent);
    void fillBox(QMessageBox& box, QList<QPushButton*>& buttons) const;

    QString _messageText;
    QString _informativeText;
    AlertStyle _style = AlertStyle::Warning;
    QStringList _buttons;
    bool _showsSuppressionButton = false;
    QString _suppressionButtonTitle;
    bool _suppressionButtonState = false;
};

} // namespace platform
