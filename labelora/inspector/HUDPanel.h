// What every tool panel of the inspector shares: the inspector and the view it
// fills, the selection and canvas it works on, undo names, the typed-field
// rule and the inspector's number and angle texts.
#pragma once

#include "labelora/inspector/HUDWindowController.h"
#include "labelora/model/RBGraphic.h"

#include <QObject>
#include <QRect>

#include <functional>

class HUDLabel;
class HUDSlider;
class HUDStepper;
class HUDTextField;
class JQCircularSlider;
class QButtonGroup;
class QLineEdit;
class RBCompImageButton;

class HUDPanel : public QObject {
public:
    // The panel builds its controls into view, which owns it.
    HUDPanel(HUDWindowController& inspector, QWidget* view);

    QWidget* view() const { return _view; }

    // "%f" without trailing zeros: 1.5 for 1.5, 2 for 2.
    static QString numberText(double value);
    // The number a user typed: its leading number, read with the locale's
    // decimal mark as well as with a point; 0 when there is none.
    static double typedNumber(const QString& text);
    // An angle in whole-circle form with the degree mark: above 359 reduced
    // by 360, and "0" for what then lies outside (0, 360).
    static QString angleText(double degrees);
    static const QChar degreeMark;
    // "%d%%".
    static QString percentText(qint64 percent);
    // The images of the panels' small push buttons, normal and pressed.
    static const QString smallButtonImages;

protected:
    HUDWindowController& inspector() const { return _inspector; }
    const QList<RBGraphicRef>& selection() const { return _inspector.selectedGraphics(); }
    RBInspectedCanvas* canvas() const { return _inspector.selectedGraphicView(); }
    // Refreshes run only while the tag's panel is shown for a canvas with a selection.
    bool isShownWithSelection(qint64 tag) const;
    // Names the canvas's undo step with the "UndoStrings" text of the key.
    void nameUndoAction(const QString& key) const;
    bool invokedByTimer() const { return _inspector.textChangeInvokedByTimer(); }

    // A typed field's action runs from the typing timer, on Return and when the
    // field loses focus, each time only for text the user changed.
    void connectField(QLineEdit* field, std::function<void()> action);

    // The "HUD Tools" text of a control's English key.
    static QString toolsText(const char* key);

    // At least as wide as its whole text.
    HUDLabel* makeLabel(const QString& text, const QRect& frame) const;
    HUDTextField* makeField(const QRect& frame) const;
    HUDSlider* makeSlider(const QRect& frame, int minimum, int maximum) const;
    HUDStepper* makeStepper(const QRect& frame, double minimum, double maximum, double increment) const;
    // Controls in the panel's view unless a parent is given: a dial of compass
    // degrees on its rim, a small push button with a white title, and a row of
    // radio cells whose ids are their columns.
    JQCircularSlider* makeDial(const QRect& frame, QWidget* parent = nullptr) const;
    RBCompImageButton* makeButton(const QString& title, const QRect& frame) const;
    QButtonGroup* makeMatrix(
        const QStringList& titles, const QPoint& origin, int cellWidth, QWidget* parent = nullptr) const;

private:
    HUDWindowController& _inspector;
    QWidget* _view;
};
