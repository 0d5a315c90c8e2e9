// The test-data window.
#include "Organizer/Source/calendar/LWActivityMakerWindowController.h"

#include "Organizer/Source/calendar/LWActivityMaker.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"
#include "frameworks/RUDazizodazi/MersenneTwister.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/ModalWindow.h"
#include "platform/appkit/Sheet.h"
#include "platform/foundation/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString activityMakerText(const char* key)
{
    return platform::localizedString(QString::fromUtf8(key), {});
}

// Read as integers without checks: anything else is 0.
qint64 activityMakerInteger(const QLineEdit* field)
{
    // A year that reads as 0 is refused by validate when its box is ticked. A number that reads as
    // 0 passes and makes no repeating events.
    bool ok = false;
    const qint64 value = field->text().trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

} // namespace

// The widgets get the dialog as their parent, so Qt deletes them with it and the raw pointers need
// no cleanup. All boxes start unticked, so Create without a choice makes no records.
LWActivityMakerWindowController::LWActivityMakerWindowController(QWidget* parent)
    : QDialog(parent)
    , _libraryPopUp(new QComboBox(this))
    , _singleDayEventsCbx(new QCheckBox(activityMakerText("One event per day"), this))
    , _singleDayEventsPrefixTxt(new QLineEdit(QStringLiteral("E"), this))
    , _singleDayEventsYearTxt(new QLineEdit(this))
    , _singleDayTasksCbx(new QCheckBox(activityMakerText("One task per day"), this))
    , _singleDayTasksPrefixTxt(new QLineEdit(QStringLiteral("T"), this))
    , _singleDayTasksYearTxt(new QLineEdit(this))
    , _randomRepeatingEventsCbx(new QCheckBox(activityMakerText("Repeating events"), this))
    , _randomRepeatingEventsNumberTxt(new QLineEdit(QStringLiteral("100"), this))
    , _randomRepeatingEventsPrefixTxt(new QLineEdit(QStringLiteral("R"), this))
    , _randomRepeatingEventsYearTxt(new QLineEdit(this))
    , _message(new QLabel(this))
    , _progress(new QProgressBar(this))
{
    setWindowTitle(activityMakerText("Make Test Activities"));
    // The current year is filled in for the three kinds, so ticking a box is enough for a valid
    // request.
    const QString year = QString::number(QDate::currentDate().year());
    for (QLineEdit* field :
        { _singleDayEventsYearTxt, _singleDayTasksYearTxt, _randomRepeatingEventsYearTxt })
        field->setText(year);
    auto* form = new QFormLayout;
    form->addRow(activityMakerText("Library:"), _libraryPopUp);
    // Puts the box on a row of its own and its labelled fields below it. Labels come in as string
    // table keys and are looked up here.
    const auto addGroup = [&](QCheckBox* box, const QList<std::pair<const char*, QLineEdit*>>& fields) {
        form->addRow(box);
        for (const auto& [label, field] : fields)
            form->addRow(activityMakerText(label), field);
    };
    addGroup(_singleDayEventsCbx,
        { { "Prefix:", _singleDayEventsPrefixTxt }, { "Year:", _singleDayEventsYearTxt } });
    addGroup(
        _singleDayTasksCbx, { { "Prefix:", _singleDayTasksPrefixTxt }, { "Year:", _singleDayTasksYearTxt } });
    addGroup(_randomRepeatingEventsCbx,
        { { "Number:", _randomRepeatingEventsNumberTxt }, { "Prefix:", _randomRepeatingEventsPrefixTxt },
            { "Year:", _randomRepeatingEventsYearTxt } });
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* create = buttons->addButton(activityMakerText("Create"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(activityMakerText("Cancel"), QDialogButtonBox::RejectRole);
    create->setDefault(true);
    connect(create, &QPushButton::clicked, this, &LWActivityMakerWindowController::createAction);
    connect(cancel, &QPushButton::clicked, this, &LWActivityMakerWindowController::cancelAction);
    _message->setWordWrap(true);
    _message->hide();
    // Progress is counted in thousandths; createAction scales its record index to this range.
    _progress->setRange(0, 1000);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(_message);
    layout->addWidget(_progress);
    layout->addWidget(buttons);
    awakeFromNib();
}

LWActivityMakerWindowController::~LWActivityMakerWindowController() = default;

// Lists the libraries that support calendars. Each item carries its library as a QObject pointer,
// and selectedLibrary and selectLibrary must use that same type to find it again.
void LWActivityMakerWindowController::awakeFromNib()
{
    _libraryPopUp->clear();
    for (QKLibrary* library :
        QKLibraryManager::sharedManager().librariesSupportingModelMask(QKCalendarsModelMask))
        _libraryPopUp->addItem(library->name(), QVariant::fromValue<QObject*>(library));
}

QKLibrary* LWActivityMakerWindowController::selectedLibrary() const
{
    // An empty list has no current data, so the result is null and createAction then stores
    // nothing.
    return qobject_cast<QKLibrary*>(_libraryPopUp->currentData().value<QObject*>());
}

void LWActivityMakerWindowController::selectLibrary(QKLibrary* library)
{
    // A library that is not in the list leaves the current choice as it is.
    const int index = _libraryPopUp->findData(QVariant::fromValue<QObject*>(library));
    if (index >= 0)
        _libraryPopUp->setCurrentIndex(index);
}

void LWActivityMakerWindowController::setCalendar(const QKDMCalendarRef& calendar)
{
    if (calendar == _cal)
        return;
    _cal = calendar;
    // A calendar without a library keeps the current choice but still locks the list below.
    // Passing null unlocks it again.
    if (_cal && _cal->library())
        selectLibrary(_cal->library());
    _libraryPopUp->setEnabled(!_cal);
}

// Collects the fields into a request, has it checked, makes the records and stores them in one
// save. A refused request leaves the window open; otherwise the window ends with the stop code,
// also when nothing was made or the save failed.
void LWActivityMakerWindowController::createAction()
{
    LWActivityMakerRequest request;
    request.singleDayEvents = _singleDayEventsCbx->isChecked();
    request.singleDayEventsPrefix = _singleDayEventsPrefixTxt->text();
    request.singleDayEventsYear = activityMakerInteger(_singleDayEventsYearTxt);
    request.singleDayTasks = _singleDayTasksCbx->isChecked();
    request.singleDayTasksPrefix = _singleDayTasksPrefixTxt->text();
    request.singleDayTasksYear = activityMakerInteger(_singleDayTasksYearTxt);
    request.randomRepeatingEvents = _randomRepeatingEventsCbx->isChecked();
    request.randomRepeatingEventsNumber = activityMakerInteger(_randomRepeatingEventsNumberTxt);
    request.randomRepeatingEventsPrefix = _randomRepeatingEventsPrefixTxt->text();
    request.randomRepeatingEventsYear = activityMakerInteger(_randomRepeatingEventsYearTxt);
    QString refusal;
    if (!LWActivityMaker::validate(request, &refusal)) {
        // The window stays open so that the value can be corrected.
        _message->setText(refusal);
        _message->show();
        return;
    }
    _message->hide();

    // The request has passed validate, so an empty list here means that no kind, or a number of 0,
    // was asked for.
    const QKRecordList records = LWActivityMaker::makeRecords(request);
    QKLibrary* const library = selectedLibrary();
    if (!records.isEmpty() && library) {
        if (!_cal) {
            // A calendar is made only once there are records and a library to take them, so an
            // idle Create leaves no empty calendar behind. Its title is one more draw of the
            // generator, after those of the records.
            _cal = std::make_shared<QKDMCalendar>();
            _cal->setTitle(QString::number(genrand_int31()));
            _cal->setColor(library->nextAvailableCalendarColorString());
            library->addRecord(_cal);
            // The new calendar stays in _cal, where calendar() gives it out, and fixes the library
            // just as setCalendar does.
            _libraryPopUp->setEnabled(false);
        } else {
            library->updateRecord(_cal);
        }
        for (qsizetype i = 0; i < records.size(); ++i) {
            const QKRecordRef& record = records[i];
            // makeRecords yields two classes only, so whatever is not an event is a task. A record
            // joins the calendar before the library, the order saveDocument in
            // LWActivityWindowController uses too.
            if (record->className() == QLatin1String("QKDMCalendarEvent"))
                _cal->addEvent(record);
            else
                _cal->addTask(record);
            library->addRecord(record);
            // Multiplying before dividing keeps the integer result from staying 0: record 73 of
            // 365 gives 73000 / 365 = 200.
            _progress->setValue(int(1000 * i / records.size()));
        }
        // A range of 0 to 0 makes Qt show a busy bar, as the save gives no steps to count. The
        // normal range comes back right after it.
        _progress->setRange(0, 0);
        platform::Error error;
        const bool saved = library->save(&error);
        _progress->setRange(0, 1000);
        // The sync rule is that of LWActivityLibrarySaver: only a saved local library asks for
        // one.
        if (!saved)
            platform::Alert::presentError(error);
        else if (library == QKLibraryManager::sharedManager().localLibrary())
            QKSyncLauncher::sharedLauncher().doSyncWhenIdle();
    }
    finish(platform::ModalResponseStop);
}

// The abort code lets whoever ran the window tell Cancel from Create, which ends with the stop
// code.
void LWActivityMakerWindowController::cancelAction()
{
    finish(platform::ModalResponseAbort);
}

// A sheet is ended through its parent's attachment, a modal run through its code. Shown in neither
// way, the window is left as it is.
void LWActivityMakerWindowController::finish(qint64 code)
{
    if (platform::Sheet::attachedSheet(parentWidget()) == this)
        platform::Sheet::endSheet(this, code);
    else if (platform::ModalWindow::modalWindow() == this)
        platform::ModalWindow::stopModalWithCode(code);
}
