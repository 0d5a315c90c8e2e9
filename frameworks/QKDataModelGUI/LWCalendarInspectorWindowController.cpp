// The calendar settings sheet.
#include "frameworks/QKDataModelGUI/LWCalendarInspectorWindowController.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/RUDazizodazi/CalendarDate.h"
#include "platform/foundation/StringTable.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// The calendar systems offered, by identifier and English title.
constexpr std::pair<const char*, const char*> calendarInspectorSystems[] = {
    { "gregorian", "Gregorian" },
    { "julian", "Julian" },
    { "buddhist", "Buddhist" },
    { "coptic", "Coptic" },
    { "ethiopic", "Ethiopic" },
    { "hebrew", "Hebrew" },
    { "indian", "Indian National" },
    { "islamic", "Islamic" },
    { "islamic-civil", "Islamic (Civil)" },
    { "japanese", "Japanese" },
    { "persian", "Persian" },
    { "republic-of-china", "Republic of China" },
};

} // namespace

// The base constructor has already put the title row into form(), so the rows added here follow
// it.
LWCalendarInspectorWindowController::LWCalendarInspectorWindowController(QWidget* parent)
    : LWRecordInspectorWindowController(
        platform::localizedString(QStringLiteral("Calendar Info"), {}), parent)
    , _color(new QLineEdit(this))
    , _calendarSystem(new QComboBox(this))
    , _kinds(new QLabel(this))
{
    setObjectName(QStringLiteral("CalendarInspectorWindow"));
    _calendarSystem->setObjectName(QStringLiteral("calendarSystemPopUp"));
    // Its empty data is what storeFields() writes when this item is chosen.
    _calendarSystem->addItem(platform::localizedString(QStringLiteral("Default"), {}), QString());
    // Systems that calendarWithCalendarIdentifier() does not provide are left out. The item's data
    // is the plain identifier, so the translated title never reaches the record.
    for (const auto& [identifier, title] : calendarInspectorSystems)
        if (calendarWithCalendarIdentifier(QLatin1String(identifier)))
            _calendarSystem->addItem(
                platform::localizedString(QLatin1String(title), {}), QString::fromLatin1(identifier));
    form()->addRow(platform::localizedString(QStringLiteral("Color:"), {}), _color);
    form()->addRow(platform::localizedString(QStringLiteral("Calendar system:"), {}), _calendarSystem);
    form()->addRow(platform::localizedString(QStringLiteral("Holds:"), {}), _kinds);
}

void LWCalendarInspectorWindowController::setCalendar(const QKDMCalendarRef& calendar)
{
    setRecord(calendar);
    if (!calendar)
        return;
    QString color = calendar->color();
    // A calendar without a library is new and gets a proposed colour. It has no library to hand to
    // setRecord(), so setLibrary() or setLibraryChoices() must come before this call for library()
    // to give one. The proposal stays in the field until storeFields() runs.
    if (color.isEmpty() && !calendar->library() && library())
        color = library()->nextAvailableCalendarColorString();
    _color->setText(color);
    selectCalendarSystem(calendar->NSCalendar());
    // 1 reads as events and 2 as tasks; any other mask, such as 3, reads as both.
    const int mask = calendar->supportedCalendarComponentsMask();
    _kinds->setText(platform::localizedString(mask == 1 ? QStringLiteral("Events")
            : mask == 2                                 ? QStringLiteral("Tasks")
                                                        : QStringLiteral("Events and Tasks"),
        {}));
}

QString LWCalendarInspectorWindowController::kindsText() const
{
    return _kinds->text();
}

void LWCalendarInspectorWindowController::selectCalendarSystem(const QString& identifier)
{
    int index = _calendarSystem->findData(identifier);
    // A system from elsewhere that is not offered stays chosen under its own name.
    if (index < 0) {
        // The identifier serves as both text and data, so storeFields() writes back what was read.
        // Leaving the index at -1 would clear the selection, and OK would then replace the
        // calendar's system with an empty one. With all twelve systems offered the list has 13
        // items, so the added one gets index 13.
        _calendarSystem->addItem(identifier, identifier);
        index = _calendarSystem->count() - 1;
    }
    _calendarSystem->setCurrentIndex(index);
}

// Called by okClicked() after the title is stored and before the library saves. The colour goes in
// as typed.
void LWCalendarInspectorWindowController::storeFields()
{
    if (const QKDMCalendarRef cal = calendar()) {
        cal->setColor(_color->text());
        cal->setNSCalendar(_calendarSystem->currentData().toString());
    }
}
