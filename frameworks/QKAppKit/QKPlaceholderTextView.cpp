// A text view with a placeholder.
#include "frameworks/QKAppKit/QKPlaceholderTextView.h"

QKPlaceholderTextView::QKPlaceholderTextView(QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
}
