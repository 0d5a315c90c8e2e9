// The "Calendars" pane of the preferences: edits the current calendar theme
// control by control (day and week views, month view, task hiding, symbols,
// the list font and the alarms of new activities). A theme menu switches the
// current theme, resets it or opens the theme editor. Every change is stored
// at once through the settings object, which tells the calendar views.
#pragma once

#include "Organizer/Source/calendar-exchange/LWCalendarTheme.h"
#include "frameworks/QKAppKit/QKPreferencePane.h"

#include <QList>

#include <functional>
#include <memory>

// Binds preference controls to LWCalendarTheme by tables of widgets and member function pointers.
// An entry pairs a control with the getter that reads its property and the setter that writes it,
// so plain fonts, colours, flags and numbers need no named member of their own. Settings that
// don't fit this pattern, such as business days, grid styles and the background image, have named
// widgets and handlers. The build methods belong to creating the view, updateUIForCurrentTheme to
// the way from theme to controls, and store to the way back.
class LWDefaultAlarmControls;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class Alert;
class ColorWell;
class RadioMatrix;
} // namespace platform

// The accessors hand out the control pointers as they are. These start as null, so callers must
// not use them before the view with its controls has been built.
class LWCalendarPreferencePane : public QKPreferencePane {
public:
    explicit LWCalendarPreferencePane(QWidget* parent = nullptr);
    // Has to be defined where platform::Alert is a complete type. Here it is only forward
    // declared, and a destructor generated in this header could not delete what _resetAlert holds.
    ~LWCalendarPreferencePane() override;

    QString mainNibName() const override { return QStringLiteral("CalendarPreferencePane"); }

    // A font's name plus its pop-up and size combo.
    struct FontControls {
        QComboBox* popUp = nullptr;
        QComboBox* sizeCbo = nullptr;
        // Unlike the getters for colours, flags and numbers, this one may return no value, so a
        // reader has to handle a theme without that font before touching the pop-up or the size
        // combo.
        std::optional<platform::Font> (LWCalendarTheme::*getter)() const = nullptr;
        void (LWCalendarTheme::*setter)(const platform::Font&) = nullptr;
    };
    // The getter and setter are unbound members: they are called on a theme object, as in
    // (theme.*getter)(), so an entry stays valid when another theme becomes current.
    struct ColorControls {
        platform::ColorWell* well = nullptr;
        platform::ColorRef (LWCalendarTheme::*getter)() const = nullptr;
        void (LWCalendarTheme::*setter)(const platform::ColorRef&) = nullptr;
    };
    struct FlagControls {
        QCheckBox* box = nullptr;
        bool (LWCalendarTheme::*getter)() const = nullptr;
        void (LWCalendarTheme::*setter)(bool) = nullptr;
    };
    struct NumberControls {
        QComboBox* cbo = nullptr;
        double (LWCalendarTheme::*getter)() const = nullptr;
        void (LWCalendarTheme::*setter)(double) = nullptr;
    };

    // Actions
    void existingThemeChosen(int index);
    void editCalendarThemeChosen();
    void resetThemeToDefaults();
    void dayStartsAtPopUpChanged();
    void dayEndsAtPopUpChanged();
    void dayDragIntervalPopUpChanged();
    void dayViewTableViewPrefChanged();
    // The well is passed in because many wells share this handler; its pointer is what tells the
    // entries of the colour table apart.
    void colorChanged(platform::ColorWell* well);
    void changeFont(QComboBox* popUp);
    void weekDaysPerWeekPopUpChanged();
    // The box itself is the argument, so the weekday has to come from its position in the list of
    // business day boxes.
    void businessWeekdayClicked(QCheckBox* box);
    void startOnWeekChanged();
    void timeFormatChanged();
    void dateLocationChanged();
    void chooseBackgroundImage();
    // Takes the picture's address as an argument, apart from chooseBackgroundImage, so that a
    // picture can be set without opening a file panel.
    void backgroundImageChosen(const QUrl& url);
    void clearBackgroundImage();
    void flagClicked(QCheckBox* box);
    void monthGridPreferenceChanged(QComboBox* popUp);
    void hideTasksClicked(QCheckBox* box);
    void changeDatesOnWhichTasksAreDrawn();
    // A typed value of a combo or field (controlTextDidChange:).
    void controlTextDidChange(QWidget* control);

    // Controls, for the window and for tests.
    QComboBox* themePopUp() const { return _themePopUp; }
    QPushButton* resetButton() const { return _resetButton; }
    QComboBox* dayStartsAtPopUp() const { return _dayStartsAtPopUp; }
    QComboBox* dayEndsAtPopUp() const { return _dayEndsAtPopUp; }
    QComboBox* dayDragIntervalPopUp() const { return _dayDragIntervalPopUp; }
    platform::RadioMatrix* dayViewUsesTableViewCbo() const { return _dayViewUsesTableViewCbo; }
    QComboBox* weekDaysPerWeekPopUp() const { return _weekDaysPerWeekPopUp; }
    // Sunday first.
    const QList<QCheckBox*>& weekBusinessDayBoxes() const { return _weekBusinessDayCbxs; }
    QComboBox* weekStartWeekOnPopUp() const { return _weekStartWeekOnPopUp; }
    QComboBox* monthTimeFormatPopUp() const { return _monthTimeFormatPopUp; }
    QComboBox* monthDateLocationPopUp() const { return _monthDateLocationPopUp; }
    QLabel* monthImageNameTxt() const { return _monthImageNameTxt; }
    QPushButton* monthImageClearButton() const { return _monthImageClearButton; }
    QComboBox* monthHorizontalGridStylePopUp() const { return _monthHorizontalGridStylePopUp; }
    QComboBox* monthVerticalGridStylePopUp() const { return _monthVerticalGridStylePopUp; }
    QComboBox* monthHorizontalGridThicknessPopUp() const { return _monthHorizontalGridThicknessPopUp; }
    QComboBox* monthVerticalGridThicknessPopUp() const { return _monthVerticalGridThicknessPopUp; }
    QCheckBox* advancedHideTasksAfterCompletionCbx() const { return _advancedHideTasksAfterCompletionCbx; }
    QLineEdit* advancedHideTasksAfterCompletionTxt() const { return _advancedHideTasksAfterCompletionTxt; }
    QCheckBox* advancedAllNewTasksShouldHaveDueDates() const
    {
        return _advancedAllNewTasksShouldHaveDueDates;
    }
    platform::RadioMatrix* advancedDrawTasksOnDatesRdo() const { return _advancedDrawTasksOnDatesRdo; }
    // The list can't be changed through this reference, but the pointers in its entries lead to
    // the live widgets.
    const QList<FontControls>& fontControls() const { return _fonts; }
    const QList<ColorControls>& colorControls() const { return _colors; }
    const QList<FlagControls>& flagControls() const { return _flags; }
    const QList<NumberControls>& numberControls() const { return _numbers; }
    LWDefaultAlarmControls* eventAlarmControls() const { return _eventAlarms; }
    LWDefaultAlarmControls* taskAlarmControls() const { return _taskAlarms; }

protected:
    void buildMainView() override;
    void mainViewDidLoad() override;

private:
    QWidget* buildDayAndWeekGroup();
    QWidget* buildMonthGroup();
    QWidget* buildAdvancedGroup();
    // Each pair is an item's label and the number it stands for. A double lets one builder serve
    // whole and fractional values alike.
    QComboBox* makePopUp(QWidget* parent, const QList<std::pair<QString, double>>& items);
    QComboBox* makeSizeCombo(QWidget* parent);
    void addFont(QWidget* parent, QLayout* layout, const QString& label,
        std::optional<platform::Font> (LWCalendarTheme::*getter)() const,
        void (LWCalendarTheme::*setter)(const platform::Font&));
    // Wants a grid, where the other add methods take any QLayout, since a grid needs a row and
    // column for what is placed in it.
    void addColor(QWidget* parent, QGridLayout* layout, const QString& label,
        platform::ColorRef (LWCalendarTheme::*getter)() const,
        void (LWCalendarTheme::*setter)(const platform::ColorRef&));
    // Returns the new box, which the other add methods don't do, so that a caller can also keep or
    // adjust it.
    QCheckBox* addFlag(QWidget* parent, QLayout* layout, const QString& label,
        bool (LWCalendarTheme::*getter)() const, void (LWCalendarTheme::*setter)(bool));
    void addNumber(QWidget* parent, QLayout* layout, const QString& label,
        double (LWCalendarTheme::*getter)() const, void (LWCalendarTheme::*setter)(double));
    void updateThemePopUpMenu();
    void updateUIForCurrentTheme();
    // Takes a complete theme, not a single property, so a handler has to apply its setter to a
    // theme object first and pass on the result.
    void store(const LWCalendarTheme& theme);
    // The size combo's size rounded down, put back into the combo when corrected.
    int sizeOfCombo(QComboBox* sizeCbo, int smallest, int largest);

    QComboBox* _themePopUp = nullptr;
    QPushButton* _resetButton = nullptr;
    QComboBox* _dayStartsAtPopUp = nullptr;
    QComboBox* _dayEndsAtPopUp = nullptr;
    QComboBox* _dayDragIntervalPopUp = nullptr;
    platform::RadioMatrix* _dayViewUsesTableViewCbo = nullptr;
    QComboBox* _weekDaysPerWeekPopUp = nullptr;
    // Index 0 is Sunday. Qt counts Monday as 1 and Sunday as 7, so dayOfWeek() % 7 gives the
    // index: Monday 1 % 7 = 1, Sunday 7 % 7 = 0.
    QList<QCheckBox*> _weekBusinessDayCbxs;
    QComboBox* _weekStartWeekOnPopUp = nullptr;
    QComboBox* _monthTimeFormatPopUp = nullptr;
    QComboBox* _monthDateLocationPopUp = nullptr;
    QLabel* _monthImageNameTxt = nullptr;
    QPushButton* _monthImageChooseButton = nullptr;
    QPushButton* _monthImageClearButton = nullptr;
    QComboBox* _monthHorizontalGridStylePopUp = nullptr;
    QComboBox* _monthVerticalGridStylePopUp = nullptr;
    QComboBox* _monthHorizontalGridThicknessPopUp = nullptr;
    QComboBox* _monthVerticalGridThicknessPopUp = nullptr;
    QCheckBox* _advancedHideTasksAfterCompletionCbx = nullptr;
    QLineEdit* _advancedHideTasksAfterCompletionTxt = nullptr;
    QCheckBox* _advancedAllNewTasksShouldHaveDueDates = nullptr;
    platform::RadioMatrix* _advancedDrawTasksOnDatesRdo = nullptr;
    // These four tables hold small structs by value that merely point to their widgets; removing
    // an entry doesn't delete the control.
    QList<FontControls> _fonts;
    QList<ColorControls> _colors;
    QList<FlagControls> _flags;
    QList<NumberControls> _numbers;
    LWDefaultAlarmControls* _eventAlarms = nullptr;
    LWDefaultAlarmControls* _taskAlarms = nullptr;
    // A member and not a local variable, so the alert can outlive the call that creates it.
    // Assigning a new one, or destroying the pane, deletes it.
    std::unique_ptr<platform::Alert> _resetAlert;
    // Qt widgets also emit signals such as currentIndexChanged when code sets their value, so
    // filling the controls from a theme can look like an edit by the user unless a flag tells the
    // two apart.
    bool _updating = false;
};
