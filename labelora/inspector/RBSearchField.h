// The search field of the document window's toolbar: a rounded box drawn from
// image pieces (left end with the magnifier, stretched top and bottom edges,
// and a right end that doubles as the clear button), in a focused and an
// unfocused set. It reports its text half a second after the last keystroke.
#pragma once

#include <QLineEdit>
#include <QTimer>

#include <functional>

class RBImageButton;

class RBSearchField : public QLineEdit {
public:
    static constexpr int searchDelayMilliseconds = 500;
    static constexpr int leftWidth = 23;
    static constexpr int rightWidth = 26;
    static constexpr int edgeHeight = 8;
    // The height the pieces are drawn for; the field keeps it whatever frame it is given.
    static constexpr int fieldHeight = 32;

    // The frame's origin and width; its height is always fieldHeight.
    explicit RBSearchField(const QRect& frame, QWidget* parent = nullptr);

    // Told the text once typing has paused.
    void setSearchHandler(std::function<void(const QString& text)> handler) { _handler = std::move(handler); }
    // Stops reporting; the field goes with its parent.
    void cleanup();
    // Puts the keyboard focus into the field.
    void makeFirstResponder();
    // The text searched for; never the placeholder.
    QString searchStr() const { return text(); }
    // The clear button: empties the field and reports the empty text at once.
    void deleteSearchTextAction();
    RBImageButton* clearButton() const { return _clearButton; }
    bool searchPending() const { return _timer.isActive(); }
    // The piece names shown now: left, top, bottom, and the clear button's "normal|pressed".
    QStringList imageNames() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void processSearchStr();
    void updateImages();

    std::function<void(const QString&)> _handler;
    QTimer _timer;
    RBImageButton* _clearButton;
    QString _shownSet;
};
