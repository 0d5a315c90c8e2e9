// A text view that shows a grey placeholder while it is empty and not
// being edited.
#pragma once

#include <QTextEdit>

class QKPlaceholderTextView : public QTextEdit {
    Q_OBJECT
public:
    explicit QKPlaceholderTextView(QWidget* parent = nullptr);

    QString placeholderString() const { return placeholderText(); }
    void setPlaceholderString(const QString& placeholder) { setPlaceholderText(placeholder); }
};
