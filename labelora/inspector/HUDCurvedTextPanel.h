// The inspector's curved text panel: the angle at which the text of a curved
// text area starts on its circle, whether it runs inside the curve, and
// whether it winds in as a spiral and how fast.
#pragma once

#include <QObject>
#include <QString>

class HUDRadioButton;
class HUDSlider;
class HUDLabel;
class HUDWindowController;
class JQCircularSlider;
class QButtonGroup;
class QWidget;

class HUDCurvedTextPanel : public QObject {
public:
    // The spiral rate slider's range, in hundredths.
    static constexpr int spiralRateSteps = 100;

    HUDCurvedTextPanel(HUDWindowController& controller, QWidget* view);

    void updateCurvedTextTools();
    void updateCurvedTextAngleText(qint64 angle);
    void curvedTextToolsAction(QObject* sender);
    // The angle as shown: 0 to 359 with the degree mark.
    static QString curvedTextAngleText(qint64 angle);

    JQCircularSlider* curvedTextSlider() const { return _curvedTextSlider; }
    HUDLabel* curvedTextSliderValueText() const { return _curvedTextSliderValueText; }
    // Row 0 outside of the curve, row 1 inside; column 0 circular, column 1 spiral.
    QButtonGroup* curvedTextMatrix() const { return _curvedTextMatrix; }
    QButtonGroup* circularSpiralMatrix() const { return _circularSpiralMatrix; }
    HUDSlider* spiralRateSlider() const { return _spiralRateSlider; }
    QWidget* spiralRateView() const { return _spiralRateView; }

private:
    HUDWindowController& _controller;
    JQCircularSlider* _curvedTextSlider = nullptr;
    HUDLabel* _curvedTextSliderValueText = nullptr;
    QButtonGroup* _curvedTextMatrix = nullptr;
    QButtonGroup* _circularSpiralMatrix = nullptr;
    HUDSlider* _spiralRateSlider = nullptr;
    QWidget* _spiralRateView = nullptr;
};
