// The recurrence block.
#include "frameworks/QKDataModelGUI/LWBlockContentViewCalendarRecurrence.h"

#include "frameworks/QKDataModel/QKProperties.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeZone>
#include <QVBoxLayout>

namespace {

// Qt numbers weekdays Monday 1 to Sunday 7; the rule Sunday 1 to Saturday 7.
int lwRecurrenceRuleDay(int qtDay)
{
    // Sunday 7 becomes 1, Monday 1 becomes 2 and Saturday 6 becomes 7.
    return qtDay % 7 + 1;
}

// Position of "last" in the _ordinal list, after "fifth" at 4. The rule writes it as -1, so it
// cannot follow the index plus one scheme of the others.
const int lwRecurrenceLastOrdinalIndex = 5;

} // namespace

LWBlockContentViewCalendarRecurrence::LWBlockContentViewCalendarRecurrence(QObject* parent)
    : LWBlockContentViewCalendarBlock(parent)
{
}

// Signals are connected at the very end, so the ranges and items set up here, some of which change
// a control's value, do not reach the handlers.
void LWBlockContentViewCalendarRecurrence::loadView(QWidget* view)
{
    const QLocale locale;
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    _repeat = new QComboBox(view);
    _repeat->setObjectName(QStringLiteral("repeat"));
    // The order matters: an item's index is the rule's frequency number plus one, so "Every Week"
    // at 2 stands for frequency 1.
    for (const char* name : { "None", "Every Day", "Every Week", "Every Month", "Every Year" })
        _repeat->addItem(blockString(QString::fromLatin1(name)));
    layout->addWidget(_repeat);

    _intervalRow = new QWidget(view);
    auto* intervalLayout = new QHBoxLayout(_intervalRow);
    intervalLayout->setContentsMargins(0, 0, 0, 0);
    intervalLayout->addWidget(new QLabel(blockString(QStringLiteral("every")), _intervalRow));
    _interval = new QSpinBox(_intervalRow);
    _interval->setObjectName(QStringLiteral("interval"));
    _interval->setRange(1, 999);
    intervalLayout->addWidget(_interval);
    _unit = new QLabel(_intervalRow);
    intervalLayout->addWidget(_unit, 1);
    layout->addWidget(_intervalRow);

    _weeklyRow = new QWidget(view);
    auto* weekly = new QGridLayout(_weeklyRow);
    weekly->setContentsMargins(0, 0, 0, 0);
    for (int day = 1; day <= 7; ++day) {
        // Sunday first, as the rule counts.
        const int qtDay = day == 1 ? 7 : day - 1;
        auto* box = new QCheckBox(locale.dayName(qtDay, QLocale::ShortFormat), _weeklyRow);
        // Kept in the rule's order, so day n is at n - 1 wherever the grid shows it.
        _weekdays.append(box);
    }
    // In the locale's order of the week, four to a line.
    const int firstDay = locale.firstDayOfWeek();
    for (int index = 0; index < 7; ++index) {
        // With Monday as first day, index 0 gives Qt day 1, rule day 2 and the box at 1; index 6
        // gives Qt day 7, rule day 1 and the box at 0, placed in the second line's third column.
        const int qtDay = (firstDay - 1 + index) % 7 + 1;
        weekly->addWidget(_weekdays.at(lwRecurrenceRuleDay(qtDay) - 1), index / 4, index % 4);
    }
    layout->addWidget(_weeklyRow);

    _monthlyRows = new QWidget(view);
    auto* monthly = new QGridLayout(_monthlyRows);
    monthly->setContentsMargins(0, 0, 0, 0);
    _byMonthDay = new QRadioButton(blockString(QStringLiteral("on day")), _monthlyRows);
    _monthDay = new QSpinBox(_monthlyRows);
    _monthDay->setRange(1, 31);
    _byNthWeekday = new QRadioButton(blockString(QStringLiteral("on the")), _monthlyRows);
    auto* group = new QButtonGroup(_monthlyRows);
    group->addButton(_byMonthDay);
    group->addButton(_byNthWeekday);
    _ordinal = new QComboBox(_monthlyRows);
    for (const char* name : { "first", "second", "third", "fourth", "fifth", "last" })
        _ordinal->addItem(blockString(QString::fromLatin1(name)));
    _weekday = new QComboBox(_monthlyRows);
    for (int day = 1; day <= 7; ++day)
        _weekday->addItem(locale.dayName(day == 1 ? 7 : day - 1));
    monthly->addWidget(_byMonthDay, 0, 0);
    monthly->addWidget(_monthDay, 0, 1);
    monthly->addWidget(_byNthWeekday, 1, 0);
    monthly->addWidget(_ordinal, 1, 1);
    monthly->addWidget(_weekday, 1, 2);
    layout->addWidget(_monthlyRows);

    _yearlyRows = new QWidget(view);
    auto* yearly = new QGridLayout(_yearlyRows);
    yearly->setContentsMargins(0, 0, 0, 0);
    for (int month = 1; month <= 12; ++month) {
        auto* box = new QCheckBox(locale.monthName(month, QLocale::ShortFormat), _yearlyRows);
        _months.append(box);
        yearly->addWidget(box, (month - 1) / 4, (month - 1) % 4);
    }
    layout->addWidget(_yearlyRows);

    _endRow = new QWidget(view);
    auto* end = new QHBoxLayout(_endRow);
    end->setContentsMargins(0, 0, 0, 0);
    end->addWidget(new QLabel(blockString(QStringLiteral("end")), _endRow));
    _end = new QComboBox(_endRow);
    _end->setObjectName(QStringLiteral("end"));
    // The index is used directly as the rule's end kind, so the order must match its numbers.
    for (const char* name : { "Never", "After", "On Date" })
        _end->addItem(blockString(QString::fromLatin1(name)));
    _count = new QSpinBox(_endRow);
    _count->setRange(1, 9999);
    _until = new QDateEdit(_endRow);
    _until->setCalendarPopup(true);
    end->addWidget(_end);
    end->addWidget(_count);
    end->addWidget(_until, 1);
    layout->addWidget(_endRow);

    connect(_repeat, &QComboBox::currentIndexChanged, this, [this] { repeatChosen(); });
    const auto changed = [this] { controlsChanged(); };
    connect(_interval, &QSpinBox::valueChanged, this, changed);
    for (QCheckBox* box : std::as_const(_weekdays))
        connect(box, &QCheckBox::toggled, this, changed);
    for (QCheckBox* box : std::as_const(_months))
        connect(box, &QCheckBox::toggled, this, changed);
    // One of the two radio buttons is enough: the group is exclusive, so choosing the other one
    // toggles this one as well.
    connect(_byMonthDay, &QRadioButton::toggled, this, changed);
    connect(_monthDay, &QSpinBox::valueChanged, this, changed);
    connect(_ordinal, &QComboBox::currentIndexChanged, this, changed);
    connect(_weekday, &QComboBox::currentIndexChanged, this, changed);
    connect(_end, &QComboBox::currentIndexChanged, this, changed);
    connect(_count, &QSpinBox::valueChanged, this, changed);
    connect(_until, &QDateEdit::dateChanged, this, changed);
}

// Without a valid start date the present moment stands in, so the defaults always have a day, a
// month and a zone.
QDateTime LWBlockContentViewCalendarRecurrence::seriesStart() const
{
    const QKCalendarActivityRef record = activity();
    const QDateTime start = record ? record->startDate() : QDateTime();
    return start.isValid() ? start : QDateTime::currentDateTime();
}

bool LWBlockContentViewCalendarRecurrence::hasContent() const
{
    return activity() && activity()->recurrenceRule().isValid();
}

void LWBlockContentViewCalendarRecurrence::loadRecordIntoView()
{
    view();
    const QKCalendarActivityRef record = activity();
    loadRule(record ? record->recurrenceRule() : QKCalendarRecurrenceRule());
}

// Fills all controls, also those of hidden rows, so that a switch to another frequency finds
// sensible values there. _loading is raised because every setter below can fire controlsChanged,
// which would store a half-filled rule. An invalid rule is allowed: it shows as "None" with the
// start's defaults.
void LWBlockContentViewCalendarRecurrence::loadRule(const QKCalendarRecurrenceRule& rule)
{
    _loading = true;
    const QDate start = seriesStart().date();
    const int frequency = rule.isValid() ? rule.frequency() : -1;
    _repeat->setCurrentIndex(frequency >= 0 ? frequency + 1 : None);
    _interval->setValue(rule.isValid() ? std::max(1, rule.interval()) : 1);
    // Without parts of its own a rule repeats on the start's day and month.
    const QList<int> days = rule.byDayDays();
    const QList<int> ordinals = rule.byDayFreq();
    for (int day = 1; day <= 7; ++day)
        _weekdays.at(day - 1)->setChecked(
            days.isEmpty() ? day == lwRecurrenceRuleDay(start.dayOfWeek()) : days.contains(day));
    const bool nth = frequency == QKCalendarRecurrenceRule::Monthly && !days.isEmpty();
    // An exclusive group ignores unchecking its checked button. When nth is false, this call may
    // therefore do nothing, and it is the next one, checking the other button, that makes the
    // switch.
    _byNthWeekday->setChecked(nth);
    _byMonthDay->setChecked(!nth);
    _monthDay->setValue(
        rule.byMonthDay().isEmpty() ? start.day() : std::clamp(rule.byMonthDay().first(), 1, 31));
    if (nth) {
        const int ordinal = ordinals.value(0);
        // Ordinal 3 gives index 2, "third", and -1 gives "last". A missing ordinal reads as 0 and
        // is clamped to "first".
        _ordinal->setCurrentIndex(ordinal < 0 ? lwRecurrenceLastOrdinalIndex : std::clamp(ordinal, 1, 5) - 1);
        _weekday->setCurrentIndex(days.first() - 1);
    } else {
        // The 17th gives 16 / 7 = 2, "third", and the 29th to 31st give 4, "fifth". A start date
        // is thus never suggested as "last".
        _ordinal->setCurrentIndex(std::min((start.day() - 1) / 7, 4));
        _weekday->setCurrentIndex(lwRecurrenceRuleDay(start.dayOfWeek()) - 1);
    }
    const QList<int> months = rule.byMonth();
    for (int month = 1; month <= 12; ++month)
        _months.at(month - 1)->setChecked(months.isEmpty() ? month == start.month() : months.contains(month));
    const int end = rule.isValid() ? rule.end() : int(QKCalendarRecurrenceRule::Never);
    _end->setCurrentIndex(end);
    _count->setValue(end == QKCalendarRecurrenceRule::AfterNumberOfTimes ? rule.numberOfTimes() : 10);
    const QDateTime until = rule.endDate();
    // For a timed series the end is stored in UTC and can fall on the next day there: 23:59:59
    // five hours behind UTC is 04:59:59 a day later. Converting back first shows the day that was
    // chosen.
    _until->setDate(until.isValid() ? until.toTimeZone(seriesStart().timeZone()).date() : start.addMonths(1));
    _loading = false;
    updateDependentControls();
}

// Derives visibility and enabled state from the controls alone and writes nothing to the record,
// so it may also run after a load.
void LWBlockContentViewCalendarRecurrence::updateDependentControls()
{
    if (!_repeat)
        return;
    const int repeat = _repeat->currentIndex();
    _intervalRow->setVisible(repeat != None);
    _endRow->setVisible(repeat != None);
    _weeklyRow->setVisible(repeat == Weekly);
    _monthlyRows->setVisible(repeat == Monthly);
    _yearlyRows->setVisible(repeat == Yearly);
    static const char* const units[] = { "", "days", "weeks", "months", "years" };
    // An empty selection has index -1, which the clamp turns into the blank unit.
    _unit->setText(blockString(QString::fromLatin1(units[std::clamp(repeat, 0, 4)])));
    const bool on = isEditable() && isEnabled();
    _count->setVisible(_end->currentIndex() == QKCalendarRecurrenceRule::AfterNumberOfTimes);
    _until->setVisible(_end->currentIndex() == QKCalendarRecurrenceRule::OnDate);
    // applyControlState has just enabled all boxes alike; these lines switch off the ones that
    // belong to the radio button not chosen.
    _monthDay->setEnabled(on && _byMonthDay->isChecked());
    _ordinal->setEnabled(on && _byNthWeekday->isChecked());
    _weekday->setEnabled(on && _byNthWeekday->isChecked());
    relayoutStack();
}

// The reverse of loadRule. "None" gives an invalid rule, which controlsChanged stores to end the
// repetition.
QKCalendarRecurrenceRule LWBlockContentViewCalendarRecurrence::ruleFromControls() const
{
    const int repeat = _repeat ? _repeat->currentIndex() : None;
    if (repeat <= None)
        return {};
    // A default-made rule counts as invalid, so a parsed one serves as the base; its daily
    // frequency is replaced at once.
    QKCalendarRecurrenceRule rule = QKCalendarRecurrenceRule::fromText(QStringLiteral("FREQ=DAILY"));
    rule.setFrequency(repeat - 1);
    if (_interval->value() > 1)
        rule.setInterval(_interval->value());
    if (repeat == Weekly) {
        // Ordinal 0 means the weekday without a position in the month. With no box checked the
        // rule gets no day part, and loadRule will then show the start's weekday.
        for (int day = 1; day <= 7; ++day) {
            if (_weekdays.at(day - 1)->isChecked())
                rule.addByDayFreq(0, day);
        }
    } else if (repeat == Monthly) {
        if (_byNthWeekday->isChecked()) {
            // Index 4, "fifth", becomes ordinal 5, while index 5, "last", becomes -1.
            const int index = _ordinal->currentIndex();
            rule.addByDayFreq(
                index == lwRecurrenceLastOrdinalIndex ? -1 : index + 1, _weekday->currentIndex() + 1);
        } else {
            rule.addByMonthDay(_monthDay->value());
        }
    } else if (repeat == Yearly) {
        for (int month = 1; month <= 12; ++month) {
            if (_months.at(month - 1)->isChecked())
                rule.addByMonth(month);
        }
    }
    // "Never" adds nothing to the rule.
    const int end = _end->currentIndex();
    if (end == QKCalendarRecurrenceRule::AfterNumberOfTimes) {
        rule.setNumberOfTimes(_count->value());
    } else if (end == QKCalendarRecurrenceRule::OnDate) {
        // The last day counts whole: until its end in the series' zone.
        const QKCalendarActivityRef record = activity();
        // An all-day series takes the chosen date as midnight UTC, with no shift through a zone. A
        // timed one ends at 23:59:59 in the series' zone, converted to UTC: 31 March five hours
        // behind UTC is written as 1 April, 04:59:59.
        if (record && record->isAllDay())
            rule.rule().setUntil(QDateTime(_until->date(), QTime(0, 0), QTimeZone::utc()), true);
        else
            rule.setEndDate(QDateTime(_until->date(), QTime(23, 59, 59), seriesStart().timeZone())
                                .toTimeZone(QTimeZone::utc()));
    }
    return rule;
}

// Resets the details only when the record has no rule yet. Going from weekly to monthly on an
// existing rule keeps what the controls hold, such as the interval and the end.
void LWBlockContentViewCalendarRecurrence::repeatChosen()
{
    if (!acceptsEdits())
        return;
    // A newly chosen frequency starts from the start's day and month.
    if (!activity()->recurrenceRule().isValid()) {
        // Saved because loadRule sets the combo box back to "None".
        const int repeat = _repeat->currentIndex();
        loadRule({});
        _loading = true;
        _repeat->setCurrentIndex(repeat);
        _loading = false;
    }
    updateDependentControls();
    controlsChanged();
}

// Builds a whole new rule on every change instead of patching the old one, so parts of a former
// frequency do not linger. The controls are refreshed before the comparison, so they follow even
// when the rule stays the same; an equal rule is neither stored nor posted.
void LWBlockContentViewCalendarRecurrence::controlsChanged()
{
    if (!acceptsEdits())
        return;
    updateDependentControls();
    const QKCalendarRecurrenceRule rule = ruleFromControls();
    const QKCalendarActivityRef record = activity();
    if (rule.isValid() == record->recurrenceRule().isValid()
        && rule.text() == record->recurrenceRule().text())
        return;
    // Stored before the post, so that a listener reading the record finds the new rule.
    record->setRecurrenceRule(rule);
    recordChanged(QKCalendarRecurrenceRuleProperty);
}
