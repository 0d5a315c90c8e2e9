// The Appearance preference pane: name order and sort order of the contact
// lists, when addresses show their country, grid spacing in the display
// unit, grid guides, the inspector's gap and the screen image quality.
#pragma once

#include "frameworks/QKAppKit/QKPreferencePane.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;

class RBDisplayPrefsPane : public QKPreferencePane {
public:
    explicit RBDisplayPrefsPane(QWidget* parent = nullptr);

    QString mainNibName() const override { return QStringLiteral("PrefsDisplayL"); }
    void willSelect() override;

    // The inspector gaps offered, as the items' tags.
    static const QList<qint64>& hudGapTags();

    void displayOrderAction();
    void sortOrderAction();
    void countryPopupAction();
    void gridSpacingAction();
    void gridGuideSpacingAction();
    void hudGapAction();
    void imageQualityAction();

    QButtonGroup* displayOrderControl() const { return _displayOrderControl; }
    QComboBox* sortOrderControl() const { return _sortOrderControl; }
    QComboBox* countryPopup() const { return _countryPopup; }
    QComboBox* hudGapPopup() const { return _hudGapPopup; }
    QLineEdit* gridSpacingText() const { return _gridSpacingText; }
    QLabel* gridSpacingUnitsText() const { return _gridSpacingUnitsText; }
    QLineEdit* gridGuideSpacingText() const { return _gridGuideSpacingText; }
    QComboBox* imageQualityBox() const { return _imageQualityBox; }
    qint64 currImageQuality() const { return _currImageQuality; }

protected:
    void buildMainView() override;
    void mainViewDidLoad() override;

private:
    QButtonGroup* _displayOrderControl = nullptr;
    QComboBox* _sortOrderControl = nullptr;
    QComboBox* _countryPopup = nullptr;
    QComboBox* _hudGapPopup = nullptr;
    QLineEdit* _gridSpacingText = nullptr;
    QLabel* _gridSpacingUnitsText = nullptr;
    QLineEdit* _gridGuideSpacingText = nullptr;
    QComboBox* _imageQualityBox = nullptr;
    qint64 _currImageQuality = 0;
};
