// The relationships block.
#include "frameworks/QKDataModelGUI/LWBlockContentViewRelatedNames.h"

#include "frameworks/QKDataModel/QKPeopleQueries.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWAutocompleteTextField.h"
#include "frameworks/QKDataModelGUI/LWBlockLabels.h"

#include <QToolButton>

// Builds the relationships block on the multi-value block: rowWasMade gives each new row name
// completion and an arrow button. A click records the row in _selectedRow and then calls
// performAction, which a subclass overrides to act on that row.
LWBlockContentViewRelatedNames::LWBlockContentViewRelatedNames(QObject* parent)
    : LWBlockContentViewMultiValue(LWBlockLabels::RelationshipsBlock, QKRelatedNamesProperty, parent)
{
}

QToolButton* LWBlockContentViewRelatedNames::actionButtonAtRow(int row) const
{
    if (row < 0 || row >= numberOfRows() || rows()[row].extras.isEmpty())
        return nullptr;
    // The button is taken to be the row's first extra widget; a first extra of another type gives
    // null.
    return qobject_cast<QToolButton*>(rows()[row].extras.first().data());
}

void LWBlockContentViewRelatedNames::rowWasMade(int row)
{
    if (LWAutocompleteTextField* field = valueFieldAtRow(row)) {
        // The library is asked for at each completion, not when the row is made; without one, no
        // names are offered.
        field->setCompletionSource([this](const QString& partial) {
            QStringList names;
            if (QKLibrary* library = lastLibrary()) {
                for (const QKRecordRef& person : qkPeopleWithFullNameBeginningWith(*library, partial))
                    names.append(qkRecordCast<QKPerson>(person)->fullName());
            }
            return names;
        });
    }
    auto* action = new QToolButton(view());
    action->setObjectName(QStringLiteral("action"));
    action->setAutoRaise(true);
    action->setText(QStringLiteral("\u2192"));
    action->setToolTip(actionToolTip());
    addRowWidget(row, action, 4);
    connect(action, &QToolButton::clicked, this, [this, action] {
        // The row is looked up at the click, and performAction is skipped if the button belongs to
        // no row.
        _selectedRow = rowOfWidget(action);
        if (_selectedRow >= 0)
            performAction();
    });
}
