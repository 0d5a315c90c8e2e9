// The font panel's four text alignment buttons: they show the alignment of
// the edited or selected texts and set it on every paragraph they touch.
#pragma once

#include "platform/foundation/Range.h"

#include <QObject>

class HUDWindowController;
class RBCompImageButton;
class QWidget;

namespace platform {
class AttributedString;
}

class HUDTextAlignmentButtons : public QObject {
public:
    // The buttons go into the view in a row from the point.
    HUDTextAlignmentButtons(HUDWindowController& controller, QWidget* view, const QPoint& origin);

    // 0 left, 1 right, 2 centre, 3 justified (natural by writing direction);
    // -1 mixed or none.
    static qint64 alignmentForText(const platform::AttributedString& text, platform::Range range);
    void updateTextAlignmentButtons();
    void textAlignmentAction(RBCompImageButton* sender);
    qint64 shownAlignment() const { return _shownAlignment; }

    RBCompImageButton* textLeftAlignmentButton() const { return _textLeftAlignmentButton; }
    RBCompImageButton* textCenterAlignmentButton() const { return _textCenterAlignmentButton; }
    RBCompImageButton* textRightAlignmentButton() const { return _textRightAlignmentButton; }
    RBCompImageButton* textFullAlignmentButton() const { return _textFullAlignmentButton; }

private:
    HUDWindowController& _controller;
    RBCompImageButton* _textLeftAlignmentButton = nullptr;
    RBCompImageButton* _textCenterAlignmentButton = nullptr;
    RBCompImageButton* _textRightAlignmentButton = nullptr;
    RBCompImageButton* _textFullAlignmentButton = nullptr;
    qint64 _shownAlignment = -1;
};
