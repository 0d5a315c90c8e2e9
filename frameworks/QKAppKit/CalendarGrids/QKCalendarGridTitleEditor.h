// The field laid over an event's or task's title while a grid renames it in
// place: Return or Enter and a loss of focus hand the text on, Escape drops it.
#pragma once

#include <QLineEdit>

class QKCalendarGridTitleEditor : public QLineEdit {
    Q_OBJECT
public:
    explicit QKCalendarGridTitleEditor(QWidget* parent);

    // Ends editing as Return would; nothing once it has ended.
    void commit();
    // Ends editing as Escape would.
    void cancel();
    bool hasEnded() const { return _ended; }

signals:
    // Each field sends one of the two, once.
    void committed(const QString& text);
    void cancelled();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool _ended = false;
};
