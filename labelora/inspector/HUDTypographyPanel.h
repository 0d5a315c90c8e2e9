// The inspector's typography panel: kerning steps and standard kerning, the
// paragraph values (line multiple, line spacing, space after, first and
// other indents) of every paragraph the selection touches, forced case, and
// the placement of the text block in its box.
#pragma once

#include "platform/foundation/Range.h"

#include <QList>
#include <QObject>

#include <array>

class HUDStepper;
class HUDTextField;
class HUDWindowController;
class RBCompImageButton;
class QObject;
class QWidget;

namespace platform {
class AttributedString;
class TextStorage;
class TextView;
} // namespace platform

class HUDTypographyPanel : public QObject {
public:
    enum ParagraphValue { LineMultiple = 0, LineSpacing, SpaceAfter, Indent1, Indent2, ParagraphValueCount };
    struct ParagraphValues {
        std::array<double, ParagraphValueCount> values { 1, 0, 0, 0, 0 };
        std::array<bool, ParagraphValueCount> mixed {};
    };
    // Case codes.
    static constexpr int UpperCase = 1;
    static constexpr int LowerCase = -1;
    static constexpr int CapitalizedCase = 0;

    HUDTypographyPanel(HUDWindowController& controller, QWidget* view);

    void updateTypographyTools();
    void updatePerfectBalanceTools();
    void typographyToolsAction(QObject* sender);

    // Reads the values over the range into those given, setting a value's
    // mixed flag where a later paragraph differs.
    static void getParagraphValuesForText(
        const platform::AttributedString& text, platform::Range range, ParagraphValues* values);
    // Sets the field's value on every paragraph style run over the range, or
    // with a text view on the part of each run in its paragraph range.
    void typoFieldActionForText(platform::TextStorage& text, platform::TextView* view, platform::Range range,
        ParagraphValue value, double number) const;
    static void forceCaseInText(
        platform::AttributedString& text, platform::TextView* view, platform::Range range, int caseCode);
    // The characters of the text's range in the case, words judged within the whole text.
    static QString caseChanged(const QString& text, platform::Range range, int caseCode);

    HUDStepper* kernStepper() const { return _kernStepper; }
    RBCompImageButton* defaultKernButton() const { return _defaultKernButton; }
    HUDTextField* field(ParagraphValue value) const { return _fields[value]; }
    HUDStepper* stepper(ParagraphValue value) const { return _steppers[value]; }
    RBCompImageButton* lowerCaseButton() const { return _lowerCaseButton; }
    RBCompImageButton* upperCaseButton() const { return _upperCaseButton; }
    RBCompImageButton* normalCaseButton() const { return _normalCaseButton; }
    // Left, centre, right, then top, middle, bottom.
    const QList<RBCompImageButton*>& balanceButtons() const { return _balanceButtons; }

private:
    void makeControls(QWidget* view);
    void nameUndoAction(const QString& key) const;

    HUDWindowController& _controller;
    HUDStepper* _kernStepper = nullptr;
    RBCompImageButton* _defaultKernButton = nullptr;
    double _kernStepperValue = 0;
    std::array<HUDTextField*, ParagraphValueCount> _fields {};
    std::array<HUDStepper*, ParagraphValueCount> _steppers {};
    RBCompImageButton* _lowerCaseButton = nullptr;
    RBCompImageButton* _upperCaseButton = nullptr;
    RBCompImageButton* _normalCaseButton = nullptr;
    QList<RBCompImageButton*> _balanceButtons;
};
