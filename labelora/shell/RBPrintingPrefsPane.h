// The Printing preference pane: print quality, bleed, crop marks, label
// outlines and cropping to the labels.
#pragma once

#include "frameworks/QKAppKit/QKPreferencePane.h"

class QCheckBox;
class QComboBox;

class RBPrintingPrefsPane : public QKPreferencePane {
public:
    explicit RBPrintingPrefsPane(QWidget* parent = nullptr);

    QString mainNibName() const override { return QStringLiteral("PrefsPrintingL"); }
    void willSelect() override;

    void bleedSizeAction();
    void printQualityAction();
    void drawCropMarksAction();
    // Tag 1 the label outlines box, any other the crop to labels box.
    void mediaLabelsCheckboxAction(QCheckBox* sender);

    QComboBox* printQualityBox() const { return _printQualityBox; }
    QComboBox* bleedSizePopup() const { return _bleedSizePopup; }
    QCheckBox* drawCropMarksCheckbox() const { return _drawCropMarksCheckbox; }
    QCheckBox* drawLabelOutlinesCheckbox() const { return _drawLabelOutlinesCheckbox; }
    QCheckBox* cropToLabelsCheckbox() const { return _cropToLabelsCheckbox; }

protected:
    void buildMainView() override;
    void mainViewDidLoad() override;

private:
    QComboBox* _printQualityBox = nullptr;
    QComboBox* _bleedSizePopup = nullptr;
    QCheckBox* _drawCropMarksCheckbox = nullptr;
    QCheckBox* _drawLabelOutlinesCheckbox = nullptr;
    QCheckBox* _cropToLabelsCheckbox = nullptr;
};
