// A progress sheet: a message over a bar that counts up to a maximum or runs
// indeterminate, shown on a window (or on its own) while work goes on and
// updated synchronously.
#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

class QKProgressWindow {
public:
    QKProgressWindow();
    ~QKProgressWindow();
    QKProgressWindow(const QKProgressWindow&) = delete;
    QKProgressWindow& operator=(const QKProgressWindow&) = delete;

    const QString& title() const { return _title; }
    void setTitle(const QString& title);
    const QString& message() const { return _message; }
    void setMessage(const QString& message);
    double maxValue() const { return _maxValue; }
    void setMaxValue(double value);
    double value() const { return _value; }
    void setValue(double value);
    bool isIndeterminate() const { return _indeterminate; }
    void setIndeterminate(bool indeterminate);

    // The action of a Cancel button, which shows while one is set; an empty one removes it.
    void setCancelAction(std::function<void()> action);
    bool hasCancelAction() const { return bool(_cancelAction); }
    // Clicks Cancel, as the user would.
    void performCancel();

    // Shows the sheet on the window (a window of its own when there is none).
    void beginSheet(QWidget* window);
    void endSheet();
    bool isVisible() const { return _visible; }

private:
    void update();

    QString _title;
    QString _message;
    double _maxValue = 100.0;
    double _value = 0.0;
    bool _indeterminate = false;
    bool _visible = false;
    std::function<void()> _cancelAction;
    std::unique_ptr<QProgressDialog> _dialog;
};
