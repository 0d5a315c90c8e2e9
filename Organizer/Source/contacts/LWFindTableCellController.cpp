#include "Organizer/Source/contacts/LWFindTableCellController.h"

#include "frameworks/QKDataModel/QKSearchCriteria.h"
#include "platform/foundation/StringTable.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>

namespace {

// Start and end-or-due dates take the date operators.
bool isCalendarDateCriteria(int criteria)
{
    return criteria == 5 || criteria == 6;
}

} // namespace

LWFindTableCellController::LWFindTableCellController(QObject* parent)
    : QObject(parent)
{
}

LWFindTableCellController::~LWFindTableCellController()
{
    delete _view.data();
}

LWFindTableCellController* LWFindTableCellController::calendarCellController(QObject* parent)
{
    auto* cell = new LWFindTableCellController(parent);
    cell->_view = new QWidget;
    cell->_view->setObjectName(QStringLiteral("CalendarFindTableCellView"));
    auto* layout = new QHBoxLayout(cell->_view);
    layout->setContentsMargins(0, 0, 0, 0);
    cell->_fields = new QComboBox(cell->_view);
    cell->_fields->setObjectName(QStringLiteral("criteria"));
    const std::pair<const char*, int> fields[]
        = { { "Any Text", 0 }, { "Title", 1 }, { "Notes", 2 }, { "Location", 3 }, { "Address", 4 },
              { "Start Date", 5 }, { "End/Due Date", 6 }, { "Attendee", 7 }, { "Calendar", 8 } };
    for (const auto& [title, tag] : fields)
        cell->_fields->addItem(platform::localizedString(QString::fromLatin1(title), {}), tag);
    cell->_operators = new QComboBox(cell->_view);
    cell->_operators->setObjectName(QStringLiteral("operator"));
    const std::pair<const char*, int> operators[] = { { "contains", QKSearchContains },
        { "does not contain", QKSearchDoesNotContain }, { "begins with", QKSearchBeginsWith },
        { "ends with", QKSearchEndsWith }, { "is", QKSearchIs }, { "is not", QKSearchIsNot },
        { "is empty", QKSearchIsEmpty }, { "is before", QKSearchBefore }, { "is after", QKSearchAfter } };
    for (const auto& [title, tag] : operators)
        cell->_operators->addItem(platform::localizedString(QString::fromLatin1(title), {}), tag);
    cell->_text = new QLineEdit(cell->_view);
    cell->_text->setObjectName(QStringLiteral("string"));
    auto* add = new QPushButton(QStringLiteral("+"), cell->_view);
    add->setObjectName(QStringLiteral("addCell"));
    auto* remove = new QPushButton(QStringLiteral("-"), cell->_view);
    remove->setObjectName(QStringLiteral("removeCell"));
    layout->addWidget(cell->_fields);
    layout->addWidget(cell->_operators);
    layout->addWidget(cell->_text, 1);
    layout->addWidget(add);
    layout->addWidget(remove);
    connect(cell->_fields, &QComboBox::currentIndexChanged, cell, [cell] { cell->criteriaChanged(); });
    connect(add, &QPushButton::clicked, cell, [cell] { Q_EMIT cell->addCellRequested(cell); });
    connect(remove, &QPushButton::clicked, cell, [cell] { Q_EMIT cell->removeCellRequested(cell); });
    cell->criteriaChanged();
    return cell;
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
    return _text->text();
}

void LWFindTableCellController::setCriteria(int criteria)
{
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
}

bool LWFindTableCellController::isOperatorEnabled(int operatorType) const
{
    if (isCalendarDateCriteria(criteria()))
        return operatorType == QKSearchBefore || operatorType == QKSearchAfter || operatorType == QKSearchIs
            || operatorType == QKSearchIsNot;
    return operatorType != QKSearchBefore && operatorType != QKSearchAfter;
}

void LWFindTableCellController::criteriaChanged()
{
    auto* model = qobject_cast<QStandardItemModel*>(_operators->model());
    int firstEnabled = -1;
    for (int row = 0; row < _operators->count(); ++row) {
        const bool enabled = isOperatorEnabled(_operators->itemData(row).toInt());
        if (model)
            model->item(row)->setEnabled(enabled);
        if (enabled && firstEnabled < 0)
            firstEnabled = row;
    }
    if (!isOperatorEnabled(operatorType()) && firstEnabled >= 0)
        _operators->setCurrentIndex(firstEnabled);
}
