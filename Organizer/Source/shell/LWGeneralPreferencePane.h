// The General pane: autocompletion, spelling while typing, searching on
// Return only, Chimewell's switch for all calendar alarms, and the update
// frequency (hidden while this system has no update service).
#pragma once

#include "Organizer/Source/shell/LWPreferences.h"
#include "frameworks/QKAppKit/QKPreferencePane.h"

class QCheckBox;
class QComboBox;
class QWidget;

extern const QString DZUpdateFrequency; // "DZUpdateFrequency"
extern const QString LWCalendarAlarmManagerAlarmsEnabled; // "LWCalendarAlarmManagerAlarmsEnabled"

class LWGeneralPreferencePane : public QKPreferencePane {
public:
    enum Tag { AutocompleteTag = 5, SpellingTag = 7, SearchAfterReturnTag = 8, DisableAlarmsTag = 9 };

    using QKPreferencePane::QKPreferencePane;

    QString mainNibName() const override { return QStringLiteral("GeneralPreferencePane"); }
    void setValueForSender(QWidget* sender);
    // Stores the days of the chosen item: 0, 1, 1, 7, 30.
    void updateFrequencyAction();

    // The days an item stands for, and the item that shows a stored value.
    static qint64 frequencyForItemIndex(int index);
    static int itemIndexForFrequency(qint64 days);

    QCheckBox* enableAutocompleteCbx() const { return _enableAutocompleteCbx; }
    QCheckBox* checkSpellingAsYouTypeCbx() const { return _checkSpellingAsYouTypeCbx; }
    QCheckBox* startSearchAfterReturnCbx() const { return _startSearchAfterReturnCbx; }
    QCheckBox* globallyDisableCalendarAlarmsCbx() const { return _globallyDisableCalendarAlarmsCbx; }
    QComboBox* updateFrequencyPopup() const { return _updateFrequencyPopup; }

protected:
    void buildMainView() override;
    void mainViewDidLoad() override;

private:
    QCheckBox* _enableAutocompleteCbx = nullptr;
    QCheckBox* _checkSpellingAsYouTypeCbx = nullptr;
    QCheckBox* _startSearchAfterReturnCbx = nullptr;
    QCheckBox* _globallyDisableCalendarAlarmsCbx = nullptr;
    QComboBox* _updateFrequencyPopup = nullptr;
};
