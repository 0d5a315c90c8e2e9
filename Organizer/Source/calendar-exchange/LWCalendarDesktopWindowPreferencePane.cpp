// The Desktop window preference pane.
#include "Organizer/Source/calendar-exchange/LWCalendarDesktopWindowPreferencePane.h"

#include "Organizer/Source/calendar-exchange/LWCalendarPaneServices.h"
#include "Organizer/Source/calendar-exchange/LWFontMenuItems.h"
#include "frameworks/RUDazizodazi/ApplicationDefaults.h"
#include "platform/appkit/ColorWell.h"
#include "platform/foundation/Archive.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Processes.h"
#include "platform/foundation/PropertyListValues.h"
#include "platform/foundation/StringTable.h"
#include "platform/ipc/DistributedNotificationCenter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include <unistd.h>

// The text is what a listener in another process has to match, so changing it cuts off a Chimewell
// that still listens for the old one.
const QString LWDesktopWindowPrefsChangedNotification
    = QStringLiteral("LWDesktopWindowPrefsChangedNotification");
// Separate from the changed notification, so a listener can tell a reset, where keys vanish, from
// a single edit.
const QString LWDesktopWindowPrefsDidResetNotification
    = QStringLiteral("LWDesktopWindowPrefsDidResetNotification");

namespace {

// These key names are the contract with the stored settings: renaming one makes the values already
// saved under it unread, and the pane then shows the default. A new key needs a read in
// loadControls, a write in a handler and a decision about resetKeys.
const QString desktopEnabledKey = QStringLiteral("DesktopWindowEnabled");
const QString desktopShowHeaderKey = QStringLiteral("DesktopWindowShowHeader");
const QString desktopBackgroundColorKey = QStringLiteral("DesktopWindowBackgroundColor");
const QString desktopFontNameKey = QStringLiteral("DesktopWindowFontName");
const QString desktopPointSizeKey = QStringLiteral("DesktopWindowPointSize");
const QString desktopFontColorKey = QStringLiteral("DesktopWindowFontColor");
const QString desktopShowEventsKey = QStringLiteral("DesktopWindowShowEvents");
const QString desktopShowTasksKey = QStringLiteral("DesktopWindowShowTasks");
const QString desktopShowEventLocationsKey = QStringLiteral("DesktopWindowShowEventLocations");
const QString desktopIgnoreIdleDaysKey = QStringLiteral("DesktopWindowIgnoreIdleDays");
const QString desktopIgnoreCompletedTasksKey = QStringLiteral("DesktopWindowIgnoreCompletedTasks");
const QString desktopLocationKey = QStringLiteral("DesktopWindowLocation");
const QString desktopWidthKey = QStringLiteral("DesktopWindowWidth");
const QString desktopStartDaysKey = QStringLiteral("DesktopWindowStartDays");
const QString desktopEndDaysKey = QStringLiteral("DesktopWindowEndDays");

const QString desktopDefaultFontName = QStringLiteral("LucidaGrande");
// Serves twice: for a missing stored size, and for a typed size that cannot be used.
constexpr double desktopDefaultPointSize = 13;
// Has to lie within the slider's range of 200 to 1200, or the slider could not show it.
constexpr double desktopDefaultWidth = 480;
// Used both for drawing the cell images and as the buttons' icon size, so the two stay equal and
// the frame is not scaled.
constexpr QSize desktopLocationCellSize(28, 20);

// The English label is itself the lookup key, so rewording a label in this file also changes which
// translation is looked up.
QString desktopPaneString(const QString& key)
{
    return platform::localizedString(key, QString());
}

// Tests for presence first, so that a key never written gives the caller's default and a stored
// false stays false.
bool desktopFlag(const QString& key, bool absent)
{
    const QVariant value = objectForKey(key, LWChimewellDomain);
    return value.isValid() ? boolForKey(key, LWChimewellDomain) : absent;
}

// A stored value of another type, such as a string, counts as missing and gives the default.
double desktopNumber(const QString& key, double absent)
{
    const QVariant value = objectForKey(key, LWChimewellDomain);
    return platform::isNumber(value) ? value.toDouble() : absent;
}

// Falls back to the default in three cases: no value, a value that is not data, and data that
// yields no colour. The archive kind must match the one colorWellChanged writes with.
platform::ColorRef desktopColor(const QString& key, const platform::ColorRef& absent)
{
    const QVariant value = objectForKey(key, LWChimewellDomain);
    if (!platform::isData(value))
        return absent;
    const platform::ColorRef color
        = platform::unarchiveColor(value.toByteArray(), platform::ArchiveKind::Keyed);
    return color ? color : absent;
}

// Draws one of the nine place markers: a black frame, with a 40% white wash inside when selected.
// The rest stays transparent so the desktop picture behind it shows through.
QImage desktopLocationCellImage(bool selected)
{
    QImage image(desktopLocationCellSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so it must be cleared before anything is painted on
    // it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QRectF bounds(QPointF(0, 0), QSizeF(desktopLocationCellSize));
    if (selected)
        painter.fillRect(bounds, QColor::fromRgbF(1, 1, 1, 0.4f));
    // A 2-point line centred on the edge: its inner half shows.
    painter.setPen(QPen(Qt::black, 2));
    painter.drawRect(bounds);
    return image;
}

} // namespace

// Creates no controls: the widget pointers stay null until buildMainView has run, and the handlers
// must not be called before that.
LWCalendarDesktopWindowPreferencePane::LWCalendarDesktopWindowPreferencePane(QWidget* parent)
    : QKPreferencePane(parent)
{
}

// The controls are children of the pane, so Qt deletes them with it and nothing is freed by hand.
LWCalendarDesktopWindowPreferencePane::~LWCalendarDesktopWindowPreferencePane() = default;

const QStringList& LWCalendarDesktopWindowPreferencePane::resetKeys()
{
    // Built once on the first call, so the returned reference stays valid. It holds 13 of the 15
    // keys.
    static const QStringList keys { desktopEnabledKey, desktopBackgroundColorKey, desktopFontNameKey,
        desktopPointSizeKey, desktopFontColorKey, desktopShowEventsKey, desktopShowTasksKey,
        desktopShowEventLocationsKey, desktopIgnoreIdleDaysKey, desktopLocationKey, desktopWidthKey,
        desktopStartDaysKey, desktopEndDaysKey };
    return keys;
}

// Creates the controls and connects them, but fills in no stored values; loadControls does that
// later. Most connections use signals that setChecked, setCurrentIndex and setText do not emit, so
// loading writes nothing back. The slider's valueChanged is the exception and relies on _loading.
void LWCalendarDesktopWindowPreferencePane::buildMainView()
{
    auto* layout = new QVBoxLayout(this);
    _desktopWindowPowerButton
        = new QPushButton(desktopPaneString(QStringLiteral("Show desktop window")), this);
    _desktopWindowPowerButton->setCheckable(true);
    connect(_desktopWindowPowerButton, &QPushButton::clicked, this, [this] { powerToggled(); });
    layout->addWidget(_desktopWindowPowerButton);

    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    _backgroundWell = new platform::ColorWell(this);
    _backgroundWell->setAction([this](platform::ColorWell& well) { colorWellChanged(&well); });
    _fontWell = new platform::ColorWell(this);
    _fontWell->setAction([this](platform::ColorWell& well) { colorWellChanged(&well); });
    _fontPopUp = new QComboBox(this);
    connect(_fontPopUp, &QComboBox::activated, this, [this] { fontChanged(); });
    _fontSizeTxt = new QComboBox(this);
    _fontSizeTxt->setEditable(true);
    for (const int size : { 9, 10, 11, 12, 13, 14, 18, 24, 36 })
        _fontSizeTxt->addItem(QString::number(size));
    // Setting the edit text from code does not emit textEdited, so the handler has to be called
    // here explicitly.
    connect(_fontSizeTxt, &QComboBox::activated, this, [this](int index) {
        // A value picked from the list becomes the field's text, then counts as typed.
        _fontSizeTxt->setEditText(_fontSizeTxt->itemText(index));
        fontSizeChanged();
    });
    // Fires at each keystroke, so typing 14 stores 1 first and then 14.
    connect(_fontSizeTxt->lineEdit(), &QLineEdit::textEdited, this, [this] { fontSizeChanged(); });
    grid->addWidget(new QLabel(desktopPaneString(QStringLiteral("Background:")), this), 0, 0);
    grid->addWidget(_backgroundWell, 0, 1);
    grid->addWidget(new QLabel(desktopPaneString(QStringLiteral("Font:")), this), 1, 0);
    grid->addWidget(_fontPopUp, 1, 1);
    grid->addWidget(_fontSizeTxt, 1, 2);
    grid->addWidget(_fontWell, 1, 3);

    // The handler gets the box itself and finds its key through keyOfBox. A further box therefore
    // needs a branch there and a line in loadControls, besides the call here.
    const auto makeBox = [this, layout](const char* title) {
        auto* box = new QCheckBox(desktopPaneString(QString::fromLatin1(title)), this);
        connect(box, &QCheckBox::clicked, this, [this, box] { showClicked(box); });
        layout->addWidget(box);
        return box;
    };
    _showEventsCbx = makeBox("Show events");
    _showTasksCbx = makeBox("Show tasks");
    _showEventLocationsCbx = makeBox("Show event locations");
    _ignoreIdleDaysCbx = makeBox("Skip days without events and tasks");
    _ignoreCompletedTasksCbx = makeBox("Skip completed tasks");
    _showHeaderCbx = makeBox("Show header");

    auto* locationBox = new QWidget(this);
    auto* locationGrid = new QGridLayout(locationBox);
    // Created before the cells and spanning all nine grid places, so the later siblings are
    // stacked above it and receive the clicks.
    _locationImageView = new QLabel(locationBox);
    _locationImageView->setScaledContents(true);
    locationGrid->addWidget(_locationImageView, 0, 0, 3, 3);
    _locationMatrix = new QButtonGroup(this);
    _locationMatrix->setExclusive(true);
    // The tag is both the button's id and the stored location, counted row by row: tag 5 goes to
    // row 5 / 3 = 1 and column 5 % 3 = 2, the right end of the middle row.
    for (int tag = 0; tag < 9; ++tag) {
        auto* cell = new QToolButton(locationBox);
        cell->setCheckable(true);
        cell->setAutoRaise(true);
        cell->setIconSize(desktopLocationCellSize);
        _locationMatrix->addButton(cell, tag);
        locationGrid->addWidget(cell, tag / 3, tag % 3);
    }
    connect(_locationMatrix, &QButtonGroup::idClicked, this, [this](int tag) { locationChanged(tag); });
    layout->addWidget(new QLabel(desktopPaneString(QStringLiteral("Place on the screen:")), this));
    layout->addWidget(locationBox);

    _widthSlider = new QSlider(Qt::Horizontal, this);
    // Set before the connection below: raising the minimum to 200 moves the slider from 0 and
    // emits valueChanged, which would otherwise store a width while the pane is still being built.
    _widthSlider->setRange(200, 1200);
    connect(_widthSlider, &QSlider::valueChanged, this, [this] { widthDidChange(); });
    layout->addWidget(new QLabel(desktopPaneString(QStringLiteral("Width:")), this));
    layout->addWidget(_widthSlider);

    auto* days = new QHBoxLayout;
    _startDaysTxt = new QLineEdit(this);
    _endDaysTxt = new QLineEdit(this);
    for (QLineEdit* field : { _startDaysTxt, _endDaysTxt }) {
        // With a validator, editingFinished comes only for acceptable text, so an empty field or a
        // lone minus sign does not reach the handler. The field owns its validator.
        field->setValidator(new QIntValidator(-3650, 3650, field));
        connect(field, &QLineEdit::editingFinished, this, [this, field] { dayFieldDidEndEditing(field); });
    }
    days->addWidget(new QLabel(desktopPaneString(QStringLiteral("Days before today:")), this));
    days->addWidget(_startDaysTxt);
    days->addWidget(new QLabel(desktopPaneString(QStringLiteral("Days from today:")), this));
    days->addWidget(_endDaysTxt);
    layout->addLayout(days);

    _resetButton = new QPushButton(desktopPaneString(QStringLiteral("Reset")), this);
    connect(_resetButton, &QPushButton::clicked, this, [this] { resetToDefaults(); });
    layout->addWidget(_resetButton);
}

// Needs the controls from buildMainView, since loadControls uses their pointers without checking
// them.
void LWCalendarDesktopWindowPreferencePane::mainViewDidLoad()
{
    loadControls();
}

// Fills every control from Chimewell's domain, with the default where nothing usable is stored. It
// runs on loading and again after a reset, so it must not depend on what the controls showed
// before.
void LWCalendarDesktopWindowPreferencePane::loadControls()
{
    // Held until the last control is set, so that signals caused by loading are not taken for
    // edits and written back.
    _loading = true;
    // Drawn once and kept for later loads; showLocation at the end needs both images.
    if (_locationUnselectedImage.isNull()) {
        _locationUnselectedImage = desktopLocationCellImage(false);
        _locationSelectedImage = desktopLocationCellImage(true);
    }
    synchronizeInApplicationID(LWChimewellDomain);

    _desktopWindowPowerButton->setChecked(desktopFlag(desktopEnabledKey, true));
    // Defaults are black at 40% opacity for the background and white at 60% for the text.
    _backgroundWell->setColor(
        desktopColor(desktopBackgroundColorKey, platform::Color::colorWithDeviceWhite(0.0, 0.4)));
    _fontWell->setColor(desktopColor(desktopFontColorKey, platform::Color::colorWithDeviceWhite(1.0, 0.6)));
    // Both defaults are translucent, and without this option the panel would offer no way to
    // choose the opacity.
    platform::ColorWell::sharedColorPanel()->setOption(QColorDialog::ShowAlphaChannel, true);

    // The list must be filled before the search below, which compares the items' data, not their
    // visible text, with the stored name.
    lwFillFontPopUp(_fontPopUp);
    const QVariant storedName = objectForKey(desktopFontNameKey, LWChimewellDomain);
    const QString fontName = platform::isString(storedName) ? storedName.toString() : desktopDefaultFontName;
    _fontPopUp->setCurrentIndex(_fontPopUp->findData(fontName));
    _fontSizeTxt->setEditText(QString::number(desktopNumber(desktopPointSizeKey, desktopDefaultPointSize)));

    // These defaults apply only to keys never written: everything is shown, and the two skipping
    // options are off.
    _showEventsCbx->setChecked(desktopFlag(desktopShowEventsKey, true));
    _showTasksCbx->setChecked(desktopFlag(desktopShowTasksKey, true));
    _showEventLocationsCbx->setChecked(desktopFlag(desktopShowEventLocationsKey, true));
    _ignoreIdleDaysCbx->setChecked(desktopFlag(desktopIgnoreIdleDaysKey, false));
    _ignoreCompletedTasksCbx->setChecked(desktopFlag(desktopIgnoreCompletedTasksKey, false));
    _showHeaderCbx->setChecked(desktopFlag(desktopShowHeaderKey, true));
    // The slider clamps to its range: a stored 1500 is shown as 1200. Because _loading is set, the
    // stored 1500 stays until the user moves the slider.
    _widthSlider->setValue(qRound(desktopNumber(desktopWidthKey, desktopDefaultWidth)));
    // The cast drops a fraction, so a stored 2.9 is shown as 2. The defaults 0 and 7 are repeated
    // in dayFieldDidEndEditing and must be changed together.
    _startDaysTxt->setText(QString::number(qint64(desktopNumber(desktopStartDaysKey, 0))));
    _endDaysTxt->setText(QString::number(qint64(desktopNumber(desktopEndDaysKey, 7))));

    // Our own picture of a desktop, behind the nine places.
    const QString desktopPicture = platform::Bundle::mainBundle().pathForResource(
        QStringLiteral("DefaultDesktop"), QStringLiteral("png"));
    _locationImageView->setPixmap(desktopPicture.isEmpty() ? QPixmap() : QPixmap(desktopPicture));

    const QVariant location = objectForKey(desktopLocationKey, LWChimewellDomain);
    // Without a stored number the first cell, at the top left, is marked.
    showLocation(platform::isNumber(location) ? location.toInt() : 0);
    _loading = false;
}

// Marks one place without storing it. Checking a button from code does not emit idClicked, so this
// cannot lead back into locationChanged.
void LWCalendarDesktopWindowPreferencePane::showLocation(int tag)
{
    // Only ids 0 to 8 have a button; for another stored number no cell is checked here and every
    // cell gets the plain image.
    if (QAbstractButton* cell = _locationMatrix->button(tag))
        cell->setChecked(true);
    // All nine icons are set again, since the cell selected before has to lose its wash.
    for (QAbstractButton* cell : _locationMatrix->buttons()) {
        const bool selected = _locationMatrix->id(cell) == tag;
        cell->setIcon(
            QIcon(QPixmap::fromImage(selected ? _locationSelectedImage : _locationUnselectedImage)));
    }
}

// The last step of an edit: handlers write their keys first and then call this. The message names
// no key, so a listener has to read the settings again to learn what changed.
void LWCalendarDesktopWindowPreferencePane::changed()
{
    synchronizeInApplicationID(LWChimewellDomain);
    platform::DistributedNotificationCenter::defaultCenter().postNotification(
        LWDesktopWindowPrefsChangedNotification, QString(), {});
}

// A checkable button has already switched when clicked arrives, so isChecked gives the new state.
void LWCalendarDesktopWindowPreferencePane::powerToggled()
{
    const bool on = _desktopWindowPowerButton->isChecked();
    setBool(on, desktopEnabledKey, LWChimewellDomain);
    changed();
    // A running Chimewell learns of the change from the notification; a launch is needed only when
    // this user has none. It comes after the write, so the new process finds the flag already
    // stored. Switching off starts nothing.
    if (on && platform::numberOfRunningProcessesWithName(QStringLiteral("Chimewell"), ::getuid()) == 0)
        LWCalendarPaneServices::launchChimewellIfNeeded();
}

// Shared by both wells; the pointer decides the key. For another well, or a well without a colour,
// nothing is stored, yet the change is still announced.
void LWCalendarDesktopWindowPreferencePane::colorWellChanged(platform::ColorWell* well)
{
    const QString key = well == _backgroundWell ? desktopBackgroundColorKey
        : well == _fontWell                     ? desktopFontColorKey
                                                : QString();
    if (!key.isEmpty() && well->color()) {
        setObject(platform::archivedDataWithRootObject(
                      QVariant::fromValue(well->color()), platform::ArchiveKind::Keyed),
            key, LWChimewellDomain);
    }
    changed();
}

double LWCalendarDesktopWindowPreferencePane::fontSizeOfField()
{
    // A size of 0 or less, or none, is the default size, in the field too.
    const double size = QLocale::c().toDouble(_fontSizeTxt->currentText().trimmed());
    // Text that is no number parses as 0 and so takes the default: "abc" gives 13, while "14"
    // gives 14. The finite test is needed because "inf" parses as a number greater than 0.
    if (size > 0 && std::isfinite(size))
        return size;
    _fontSizeTxt->setEditText(QString::number(desktopDefaultPointSize));
    return desktopDefaultPointSize;
}

// Writes name and size together, as fontSizeChanged does, so that after an edit to either both
// keys are stored.
void LWCalendarDesktopWindowPreferencePane::fontChanged()
{
    setObject(_fontPopUp->currentData().toString(), desktopFontNameKey, LWChimewellDomain);
    setCGFloat(fontSizeOfField(), desktopPointSizeKey, LWChimewellDomain);
    changed();
}

void LWCalendarDesktopWindowPreferencePane::fontSizeChanged()
{
    if (_loading)
        return;
    setCGFloat(fontSizeOfField(), desktopPointSizeKey, LWChimewellDomain);
    setObject(_fontPopUp->currentData().toString(), desktopFontNameKey, LWChimewellDomain);
    changed();
}

// Finds the key by comparing pointers. A box that is not one of the six gives an empty key, which
// showClicked takes to mean that nothing is to be stored.
QString LWCalendarDesktopWindowPreferencePane::keyOfBox(const QCheckBox* box) const
{
    if (box == _showEventsCbx)
        return desktopShowEventsKey;
    if (box == _showTasksCbx)
        return desktopShowTasksKey;
    if (box == _showEventLocationsCbx)
        return desktopShowEventLocationsKey;
    if (box == _ignoreIdleDaysCbx)
        return desktopIgnoreIdleDaysKey;
    if (box == _ignoreCompletedTasksCbx)
        return desktopIgnoreCompletedTasksKey;
    if (box == _showHeaderCbx)
        return desktopShowHeaderKey;
    return {};
}

void LWCalendarDesktopWindowPreferencePane::showClicked(QCheckBox* box)
{
    const QString key = keyOfBox(box);
    // The box is used only after its key was found, so an unknown one is never dereferenced.
    if (!key.isEmpty())
        setBool(box->isChecked(), key, LWChimewellDomain);
    changed();
}

void LWCalendarDesktopWindowPreferencePane::widthDidChange()
{
    // loadControls moves the slider too, and valueChanged does not tell that from a drag.
    if (_loading)
        return;
    setCGFloat(_widthSlider->value(), desktopWidthKey, LWChimewellDomain);
    changed();
}

// Stores the days of one field, or puts the stored number back when the text is unusable. It
// checks the text itself because it is public and can be called with text the validator has not
// passed.
void LWCalendarDesktopWindowPreferencePane::dayFieldDidEndEditing(QLineEdit* field)
{
    const QString key = field == _startDaysTxt ? desktopStartDaysKey
        : field == _endDaysTxt                 ? desktopEndDaysKey
                                               : QString();
    if (key.isEmpty()) {
        changed();
        return;
    }
    // Whole days only; a text that is no number leaves the stored days alone.
    bool ok = false;
    const double typed = QLocale::c().toDouble(field->text().trimmed(), &ok);
    // The limit also keeps the cast to qint64 below within range.
    if (!ok || !std::isfinite(typed) || std::abs(typed) > 36500) {
        // Must equal the field's default in loadControls, or a rejected entry would show another
        // number than a fresh load. Nothing was stored, so nothing is announced.
        const qint64 absent = key == desktopStartDaysKey ? 0 : 7;
        field->setText(QString::number(qint64(desktopNumber(key, absent))));
        return;
    }
    // Rounds toward zero: 2.9 becomes 2 and -2.9 becomes -2. The field is then rewritten to show
    // what was stored.
    const qint64 days = qint64(typed);
    setInteger(days, key, LWChimewellDomain);
    field->setText(QString::number(days));
    changed();
}

// The clicked button is already checked, but the icons follow only through showLocation.
void LWCalendarDesktopWindowPreferencePane::locationChanged(int tag)
{
    setInteger(tag, desktopLocationKey, LWChimewellDomain);
    showLocation(tag);
    changed();
}

// Removes the keys instead of writing defaults, so each reader falls back to its own default for a
// missing key.
void LWCalendarDesktopWindowPreferencePane::resetToDefaults()
{
    for (const QString& key : resetKeys())
        removeObjectForKey(key, LWChimewellDomain);
    synchronizeInApplicationID(LWChimewellDomain);
    // Posted in place of changed(), so a reset sends only this one notification.
    platform::DistributedNotificationCenter::defaultCenter().postNotification(
        LWDesktopWindowPrefsDidResetNotification, QString(), {});
    // Reads the domain again: removed keys show their defaults, while the header and
    // completed-tasks boxes keep their stored state.
    loadControls();
}
