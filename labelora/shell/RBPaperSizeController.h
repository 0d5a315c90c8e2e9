// The editor of a custom paper layout in the new-design wizard: a sheet of
// labels of any size and grid, an envelope or a letterhead page. It edits one
// label layout record (lengths in points) in place and shows its lengths in
// inches, millimetres or points.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QVariantMap>
#include <QWidget>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class RBLayoutSheetController;

class RBPaperSizeController : public QObject {
public:
    // Heights of the editor's view with both groups, with the label grid only, with neither.
    static constexpr int heightWithCornerRadius = 360;
    static constexpr int heightWithLabelGrid = 326;
    static constexpr int heightWithoutGroups = 169;
    static constexpr int hiddenGroupPosition = -10000;
    // Items of the envelope pop-up before its separator.
    static constexpr int envelopeCount = 25;

    // initWithController: (the wizard, not retained; none in tests).
    explicit RBPaperSizeController(RBLayoutSheetController* controller);
    ~RBPaperSizeController() override;

    // Hides the corner radius group and tells the wizard the view is ready.
    void awakeFromNib();
    QWidget* mainView() const { return _mainView; }

    void setDimensionInfo(const QVariantMap& record);
    // Saves the fields into the record first.
    QVariantMap dimensionInfo();

    // The label type code of the kind pop-up and the orientation matrix.
    qint64 cardType() const;
    static int popupIndexForCardType(qint64 cardType);
    // Envelope item in points, upright; item 0 for any other index.
    static QSizeF envelopeSize(int index);
    static QString envelopeTitle(int index);

    void updateDimensionFields(bool saveFirst);
    void saveDimensions();
    void toggleControlsForNewCardType(qint64 cardType, qint64 oldCardType);
    void showCornerRadius(bool show);
    void showNonEnvelopeControls(bool show);

    // Actions.
    void paperSizePopupAction(int item);
    void unitPopupAction();
    void cardTypeAction();
    void labelSizeAction();

    // The controls, for the wizard and for tests.
    QComboBox* paperSizePopup() const { return _paperSizePopup; }
    QComboBox* unitsPopup() const { return _unitsPopup; }
    QComboBox* cardTypePopup() const { return _cardTypePopup; }
    QRadioButton* orientationColumn(int column) const;
    QLineEdit* labelWidthField() const { return _labelWidthField; }
    QLineEdit* labelHeightField() const { return _labelHeightField; }
    QLineEdit* rowsField() const { return _rowsField; }
    QLineEdit* columnsField() const { return _columnsField; }
    QLineEdit* topMarginField() const { return _topMarginField; }
    QLineEdit* leftMarginField() const { return _leftMarginField; }
    QLineEdit* cornerRadiusField() const { return _cornerRadiusField; }
    QWidget* cornerRadiusControls() const { return _cornerRadiusControls; }
    QWidget* nonEnvelopeControls() const { return _nonEnvelopeControls; }
    QLabel* labelLayoutText() const { return _labelLayoutText; }

private:
    struct LengthField;
    void buildInterface();
    void fillPaperSizePopup(const QStringList& titles, bool withCustom);
    void setOrientationColumn(int column);
    int orientationColumnSelected() const;
    double unitFactor(int unitItem) const;
    void setHoldingHeight(int height);
    void moveGroup(QWidget* group, bool shown);
    void showGroup(QWidget* group, bool show, int heightShown, int heightHidden);
    QList<LengthField> lengthFields();

    QVariantMap _dimensionInfo;
    bool _hasRecord = false;
    RBLayoutSheetController* _controller = nullptr;
    // The unit the fields were last filled in; their text is in it.
    int _shownUnit = 0;

    QPointer<QWidget> _mainView; // the wizard's sheet may own it and go first
    QComboBox* _paperSizePopup = nullptr;
    QComboBox* _unitsPopup = nullptr;
    QComboBox* _cardTypePopup = nullptr;
    QButtonGroup* _orientationMatrix = nullptr;
    QLineEdit* _labelWidthField = nullptr;
    QLineEdit* _labelHeightField = nullptr;
    QLineEdit* _rowsField = nullptr;
    QLineEdit* _columnsField = nullptr;
    QLineEdit* _topMarginField = nullptr;
    QLineEdit* _leftMarginField = nullptr;
    QLineEdit* _hSpaceField = nullptr;
    QLineEdit* _vSpaceField = nullptr;
    QLineEdit* _cornerRadiusField = nullptr;
    QWidget* _cornerRadiusControls = nullptr;
    QWidget* _nonEnvelopeControls = nullptr;
    QLabel* _labelLayoutText = nullptr;

    double _origLabelWidth = 0;
    double _origLabelHeight = 0;
    double _origTopMargin = 0;
    double _origLeftMargin = 0;
    double _origHLabelSpace = 0;
    double _origVLabelSpace = 0;
    double _origCornerRadius = 0;
};
