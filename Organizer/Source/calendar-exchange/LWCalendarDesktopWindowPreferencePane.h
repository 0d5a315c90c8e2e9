// The "Desktop window" pane of the preferences: Chimewell's desktop agenda,
// whose settings live in Chimewell's own defaults domain. Every change is
// written there, synchronised, and then announced to a running Chimewell.
#pragma once

#include "Organizer/Source/shell/LWPreferences.h"
#include "frameworks/QKAppKit/QKPreferencePane.h"

#include <QImage>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace platform {
// Declared only, as this header uses nothing but pointers to it.
class ColorWell;
}

// Distributed, with no object, after the domain was synchronised.
extern const QString LWDesktopWindowPrefsChangedNotification; // "LWDesktopWindowPrefsChangedNotification"
// Sent by resetToDefaults instead of the changed notification, not in addition to it.
extern const QString LWDesktopWindowPrefsDidResetNotification; // "LWDesktopWindowPrefsDidResetNotification"

// Each handler takes the new value from its control, stores it under that control's key and calls
// changed(). The controls hold no settings of their own: loadControls can rebuild what they show
// from the domain at any time after buildMainView.
class LWCalendarDesktopWindowPreferencePane : public QKPreferencePane {
public:
    explicit LWCalendarDesktopWindowPreferencePane(QWidget* parent = nullptr);
    ~LWCalendarDesktopWindowPreferencePane() override;

    // Only a name; the controls themselves are created in code by buildMainView.
    QString mainNibName() const override { return QStringLiteral("CalendarDesktopWindowPreferencePane"); }

    // The keys a reset removes, in order; the header and completed-tasks keys stay.
    static const QStringList& resetKeys();

    // The handlers are public and can be called without a signal, but only once the controls
    // exist.
    void powerToggled();
    void colorWellChanged(platform::ColorWell* well);
    void fontChanged();
    void fontSizeChanged();
    void showClicked(QCheckBox* box);
    void widthDidChange();
    void dayFieldDidEndEditing(QLineEdit* field);
    void locationChanged(int tag);
    void resetToDefaults();

    // These accessors return null before buildMainView. The pane keeps ownership, so callers must
    // not delete what they get.
    QPushButton* desktopWindowPowerButton() const { return _desktopWindowPowerButton; }
    platform::ColorWell* backgroundWell() const { return _backgroundWell; }
    QComboBox* fontPopUp() const { return _fontPopUp; }
    QComboBox* fontSizeTxt() const { return _fontSizeTxt; }
    platform::ColorWell* fontWell() const { return _fontWell; }
    QCheckBox* showEventsCbx() const { return _showEventsCbx; }
    QCheckBox* showTasksCbx() const { return _showTasksCbx; }
    QCheckBox* showEventLocationsCbx() const { return _showEventLocationsCbx; }
    QCheckBox* ignoreIdleDaysCbx() const { return _ignoreIdleDaysCbx; }
    QCheckBox* ignoreCompletedTasksCbx() const { return _ignoreCompletedTasksCbx; }
    QCheckBox* showHeaderCbx() const { return _showHeaderCbx; }
    QLabel* locationImageView() const { return _locationImageView; }
    QButtonGroup* locationMatrix() const { return _locationMatrix; }
    QSlider* widthSlider() const { return _widthSlider; }
    QLineEdit* startDaysTxt() const { return _startDaysTxt; }
    QLineEdit* endDaysTxt() const { return _endDaysTxt; }
    QPushButton* resetButton() const { return _resetButton; }

protected:
    void buildMainView() override;
    void mainViewDidLoad() override;

private:
    // Sets _loading while it works; code that sets controls elsewhere has no such protection from
    // the slider's signal.
    void loadControls();
    void showLocation(int tag);
    // Not a plain getter: it rewrites the field when the size in it cannot be used.
    double fontSizeOfField();
    void changed();
    // Empty for a box that does not belong to the pane.
    QString keyOfBox(const QCheckBox* box) const;

    QPushButton* _desktopWindowPowerButton = nullptr;
    platform::ColorWell* _backgroundWell = nullptr;
    QComboBox* _fontPopUp = nullptr;
    QComboBox* _fontSizeTxt = nullptr;
    platform::ColorWell* _fontWell = nullptr;
    QCheckBox* _showEventsCbx = nullptr;
    QCheckBox* _showTasksCbx = nullptr;
    QCheckBox* _showEventLocationsCbx = nullptr;
    QCheckBox* _ignoreIdleDaysCbx = nullptr;
    QCheckBox* _ignoreCompletedTasksCbx = nullptr;
    QCheckBox* _showHeaderCbx = nullptr;
    QLabel* _locationImageView = nullptr;
    QButtonGroup* _locationMatrix = nullptr;
    QSlider* _widthSlider = nullptr;
    QLineEdit* _startDaysTxt = nullptr;
    QLineEdit* _endDaysTxt = nullptr;
    QPushButton* _resetButton = nullptr;
    // Both images are null until the first loadControls, which draws them once.
    QImage _locationUnselectedImage;
    QImage _locationSelectedImage;
    // True only inside loadControls; fontSizeChanged and widthDidChange return at once while it is
    // set.
    bool _loading = false;
};
