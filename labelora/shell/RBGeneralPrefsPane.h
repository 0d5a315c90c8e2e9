// The General preference pane: units, auto-recover interval, update
// frequency, deleting blank lines of merged text, and turning every
// silenced notice back on.
#pragma once

#include "frameworks/QKAppKit/QKPreferencePane.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class RBSoftwareUpdater;

class RBGeneralPrefsPane : public QKPreferencePane {
public:
    // Without an update service (a null updater or one without) the update controls are hidden.
    explicit RBGeneralPrefsPane(RBSoftwareUpdater* updater = nullptr, QWidget* parent = nullptr);

    QString mainNibName() const override { return QStringLiteral("PrefsGeneralL"); }

    // Minutes of "AutoRecover Save Interval" by item; item 1 is a separator.
    static qint64 autoRecoverMinutesForItem(qint64 item);
    static qint64 autoRecoverItemForMinutes(qint64 minutes);
    // Days of "Update Frequency" by item; item 1 is a separator.
    static qint64 updateDaysForItem(qint64 item);
    static qint64 updateItemForDays(qint64 days);

    void unitsTypeAction();
    void autoRecoverAction();
    void updateFrequencyAction();
    void updateNowAction();
    void deleteBlankLinesAction();
    void resetDialogsAction();

    QComboBox* unitsTypePopup() const { return _unitsTypePopup; }
    QComboBox* autoRecoverPopup() const { return _autoRecoverPopup; }
    QComboBox* updateFrequencyPopup() const { return _updateFrequencyPopup; }
    QCheckBox* deleteBlankLinesButton() const { return _deleteBlankLinesButton; }
    QPushButton* updateNowButton() const { return _updateNowButton; }

protected:
    void buildMainView() override;
    void mainViewDidLoad() override;

private:
    RBSoftwareUpdater* _updater = nullptr;
    QComboBox* _unitsTypePopup = nullptr;
    QComboBox* _autoRecoverPopup = nullptr;
    QComboBox* _updateFrequencyPopup = nullptr;
    QCheckBox* _deleteBlankLinesButton = nullptr;
    QPushButton* _updateNowButton = nullptr;
};
