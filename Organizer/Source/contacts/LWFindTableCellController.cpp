/*
 * Builds one row of a search form: a field menu, an operator menu, a text field and two buttons
 * that emit signals carrying this controller. The chosen field drives the rest: criteriaChanged
 * runs on each change of field, creates or drops the date formatter, and enables the operators
 * that suit the field. While the formatter exists the text is treated as a date, shown in the
 * formatter's style but handed out by string() in ISO form. To restore a row, set the criteria
 * before the operator, because setOperatorType ignores an operator the current field does not
 * allow.
 */
#include "Organizer/Source/contacts/LWFindTableCellController.h"

#include "frameworks/QKDataModel/QKSearchCriteria.h"
#include "frameworks/RUDazizodazi/DateFormatter.h"
#include "platform/foundation/StringTable.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>

namespace {

// Shared by the Birthday entry and the date test of the contact cell, which must agree on the
// number.
constexpr int contactBirthdayCriteria = 16;

// The date a date field's text names: as "yyyy-MM-dd" (which the lenient
// reading would take for another day), else in the formatter's style.
QDate findCellDate(const DateFormatter& formatter, const QString& text)
{
    const QDate iso = QDate::fromString(text.trimmed(), Qt::ISODate);
    return iso.isValid() ? iso : formatter.dateFromString(text).date();
}

} // namespace

LWFindTableCellController::LWFindTableCellController(QObject* parent, const QString& viewName,
    std::initializer_list<Field> fields, std::function<bool(int)> isDateCriteria)
    : QObject(parent)
    , _isDateCriteria(std::move(isDateCriteria))
{
    _view = new QWidget;
    _view->setObjectName(viewName);
    auto* layout = new QHBoxLayout(_view);
    layout->setContentsMargins(0, 0, 0, 0);
    _fields = new QComboBox(_view);
    _fields->setObjectName(QStringLiteral("criteria"));
    // The criteria number is kept as item data, so lookups depend neither on the localized title
    // nor on the row.
    for (const Field& field : fields)
        _fields->addItem(platform::localizedString(QString::fromLatin1(field.title), {}), field.criteria);
    _operators = new QComboBox(_view);
    _operators->setObjectName(QStringLiteral("operator"));
    const std::pair<const char*, int> operators[] = { { "contains", QKSearchContains },
        { "does not contain", QKSearchDoesNotContain }, { "begins with", QKSearchBeginsWith },
        { "ends with", QKSearchEndsWith }, { "is", QKSearchIs }, { "is not", QKSearchIsNot },
        { "is empty", QKSearchIsEmpty }, { "is before", QKSearchBefore }, { "is after", QKSearchAfter } };
    // Row order matters: criteriaChanged falls back to the first enabled row.
    for (const auto& [title, tag] : operators)
        _operators->addItem(platform::localizedString(QString::fromLatin1(title), {}), tag);
    _text = new QLineEdit(_view);
    _text->setObjectName(QStringLiteral("string"));
    auto* add = new QPushButton(QStringLiteral("+"), _view);
    add->setObjectName(QStringLiteral("addCell"));
    auto* remove = new QPushButton(QStringLiteral("-"), _view);
    remove->setObjectName(QStringLiteral("removeCell"));
    // Square buttons: the field takes the room.
    for (QPushButton* button : { add, remove })
        button->setFixedWidth(button->sizeHint().height());
    _text->setMinimumWidth(160);
    layout->addWidget(_fields);
    layout->addWidget(_operators);
    layout->addWidget(_text, 1);
    layout->addWidget(add);
    layout->addWidget(remove);
    connect(_fields, &QComboBox::currentIndexChanged, this, [this] { criteriaChanged(); });
    connect(_text, &QLineEdit::editingFinished, this, [this] { reformatDate(); });
    connect(add, &QPushButton::clicked, this, [this] { Q_EMIT addCellRequested(this); });
    connect(remove, &QPushButton::clicked, this, [this] { Q_EMIT removeCellRequested(this); });
    // The items were added before the signal was connected, so the state for the initial field has
    // to be set up by hand.
    criteriaChanged();
}

LWFindTableCellController::~LWFindTableCellController()
{
    // The view was created without a parent, so it is deleted here along with its child widgets;
    // if the pointer is already null, delete does nothing.
    delete _view.data();
}

LWFindTableCellController* LWFindTableCellController::contactCellController(QObject* parent)
{
    return new LWFindTableCellController(parent, QStringLiteral("FindTableCellView"),
        { { "Any Field", 0 }, { "Name", 1 }, { "First Name", 2 }, { "Last Name", 3 }, { "Company", 4 },
            { "Job Title", 5 }, { "Department", 6 }, { "Nickname", 7 }, { "Address", 8 }, { "Note", 9 },
            { "Phone", 10 }, { "Email", 11 }, { "URL", 12 }, { "Instant Message", 13 },
            { "Related Name", 14 }, { "Custom Field", 15 }, { "Birthday", contactBirthdayCriteria } },
        [](int criteria) { return criteria == contactBirthdayCriteria; });
}

// Criteria numbers belong to one table: 5 is Start Date here but Job Title in the contact cell, so
// each factory passes its own date test.
LWFindTableCellController* LWFindTableCellController::calendarCellController(QObject* parent)
{
    // Start and end-or-due dates take the date operators.
    return new LWFindTableCellController(parent, QStringLiteral("CalendarFindTableCellView"),
        { { "Any Text", 0 }, { "Title", 1 }, { "Notes", 2 }, { "Location", 3 }, { "Address", 4 },
            { "Start Date", 5 }, { "End/Due Date", 6 }, { "Attendee", 7 }, { "Calendar", 8 } },
        [](int criteria) { return criteria == 5 || criteria == 6; });
}

int LWFindTableCellController::criteria() const
{
    return _fields->currentData().toInt();
}

int LWFindTableCellController::operatorType() const
{
    return _operators->currentData().toInt();
}

QString LWFindTableCellController::string() const
{
    // No formatter means the current field is not a date field, so the text goes out as typed.
    if (!_dateFormatter)
        return _text->text();
    const QDate date = findCellDate(*_dateFormatter, _text->text());
    // Text that cannot be read as a date is returned unchanged rather than as an empty string.
    return date.isValid() ? date.toString(Qt::ISODate) : _text->text();
}

void LWFindTableCellController::setCriteria(int criteria)
{
    // findData gives -1 for a number not in the menu, and the current field then stays.
    const int index = _fields->findData(criteria);
    if (index >= 0)
        _fields->setCurrentIndex(index);
}

void LWFindTableCellController::setOperatorType(int operatorType)
{
    const int index = _operators->findData(operatorType);
    if (index >= 0 && isOperatorEnabled(operatorType))
        _operators->setCurrentIndex(index);
}

void LWFindTableCellController::setString(const QString& text)
{
    _text->setText(text);
    // For a date field, an ISO string from string() is turned back into the display style; for
    // other fields this does nothing.
    reformatDate();
}

bool LWFindTableCellController::isOperatorEnabled(int operatorType) const
{
    // Dates take four operators, of which "is" and "is not" also serve text; "is empty" and the
    // substring operators are for text only.
    if (_isDateCriteria(criteria()))
        return operatorType == QKSearchBefore || operatorType == QKSearchAfter || operatorType == QKSearchIs
            || operatorType == QKSearchIsNot;
    return operatorType != QKSearchBefore && operatorType != QKSearchAfter;
}

void LWFindTableCellController::criteriaChanged()
{
    if (_isDateCriteria(criteria())) {
        // Moving from one date field to another keeps the existing formatter.
        if (!_dateFormatter)
            _dateFormatter = std::make_unique<DateFormatter>(
                dateFormatterWithCalendar(nullptr, DateFormatterMediumStyle, DateFormatterNoStyle));
        reformatDate();
    } else {
        _dateFormatter.reset();
    }
    auto* model = qobject_cast<QStandardItemModel*>(_operators->model());
    int firstEnabled = -1;
    for (int row = 0; row < _operators->count(); ++row) {
        const bool enabled = isOperatorEnabled(_operators->itemData(row).toInt());
        // Disabled rows stay visible in the menu but cannot be picked by the user.
        if (model)
            model->item(row)->setEnabled(enabled);
        if (enabled && firstEnabled < 0)
            firstEnabled = row;
    }
    // An operator valid for both kinds of field survives the change. Otherwise the first enabled
    // row is taken: "contains" becomes "is" on a switch to Birthday, and "is before" becomes
    // "contains" on a switch to Name.
    if (!isOperatorEnabled(operatorType()) && firstEnabled >= 0)
        _operators->setCurrentIndex(firstEnabled);
}

void LWFindTableCellController::reformatDate()
{
    if (!_dateFormatter)
        return;
    // Unreadable text gives an invalid date and is left in the field for the user to correct.
    const QDate date = findCellDate(*_dateFormatter, _text->text());
    // Noon, so that no time zone moves the day.
    if (date.isValid())
        _text->setText(_dateFormatter->stringFromDate(QDateTime(date, QTime(12, 0))));
}
