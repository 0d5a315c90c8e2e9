/*
 * Shows the people of one library as a sorted list and returns the records of the rows the user
 * selected. setLibrary() fills _people and _list in the same order, so one row number serves for
 * both. Selecting and reading back rely on that, so code that adds, removes or sorts rows must
 * change both together.
 */
#include "frameworks/QKDataModelGUI/LWPeoplePickerView.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKPerson.h"

#include <QCollator>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

LWPeoplePickerView::LWPeoplePickerView(QWidget* parent)
    : QWidget(parent)
    , _list(new QListWidget(this))
{
    _list->setObjectName(QStringLiteral("PeoplePickerList"));
    _list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_list);
}

void LWPeoplePickerView::setLibrary(QKLibrary* library)
{
    _library = library;
    _people.clear();
    _list->clear();
    if (!library)
        return;
    QList<std::pair<QString, QKRecordRef>> named;
    for (const QKRecordRef& record : library->people())
        if (const auto person = qkRecordCast<QKPerson>(record))
            named.append({ person->fullName(), record });
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Stable, so people whose names compare equal, case ignored, keep the library's order.
    std::stable_sort(named.begin(), named.end(),
        [&collator](const auto& a, const auto& b) { return collator.compare(a.first, b.first) < 0; });
    for (const auto& [name, record] : named) {
        _people.append(record);
        _list->addItem(name);
    }
}

void LWPeoplePickerView::selectRecord(const QKRecordRef& person, bool extend)
{
    if (!extend)
        _list->clearSelection();
    if (!person)
        return;
    for (int row = 0; row < _people.size(); ++row) {
        // Matched by identifier, so a different object for the same person still finds its row.
        if (_people[row]->uniqueId() == person->uniqueId()) {
            _list->item(row)->setSelected(true);
            // NoUpdate moves the current row without changing the selection; the default would
            // drop the rows kept by extending.
            _list->setCurrentRow(row, QItemSelectionModel::NoUpdate);
            _list->scrollToItem(_list->item(row));
        }
    }
}

QKRecordList LWPeoplePickerView::selectedRecords() const
{
    QKRecordList selected;
    for (int row = 0; row < _people.size(); ++row)
        if (_list->item(row)->isSelected())
            selected.append(_people[row]);
    return selected;
}
