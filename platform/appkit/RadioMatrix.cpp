/*
 * Builds one radio button per title and gives each its row number as id in a button group, so rows
 * and buttons convert directly into each other. The group keeps a single button checked and
 * reports clicks for the whole column through one signal.
 */
#include "platform/appkit/RadioMatrix.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace platform {

RadioMatrix::RadioMatrix(const QStringList& titles, QWidget* parent)
    : QWidget(parent)
    , _group(new QButtonGroup(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (qsizetype row = 0; row < titles.size(); ++row) {
        auto* button = new QRadioButton(titles[row], this);
        _group->addButton(button, int(row));
        layout->addWidget(button);
    }
    // idClicked follows real clicks and click(), not setChecked(), so selectCellAtRow() changes
    // the selection without running the action.
    connect(_group, &QButtonGroup::idClicked, this, [this](int) {
        if (_action)
            _action(this);
    });
}

qint64 RadioMatrix::numberOfRows() const
{
    return _group->buttons().size();
}

qint64 RadioMatrix::selectedRow() const
{
    return _group->checkedId();
}

void RadioMatrix::selectCellAtRow(qint64 row)
{
    // The range is checked before the cast to int, where a row such as 4294967296 would wrap to 0
    // and select the first button.
    if (QAbstractButton* button = row >= 0 && row < numberOfRows() ? _group->button(int(row)) : nullptr)
        button->setChecked(true);
}

void RadioMatrix::performClickOnRow(qint64 row)
{
    if (QAbstractButton* button = row >= 0 && row < numberOfRows() ? _group->button(int(row)) : nullptr)
        button->click();
}

} // namespace platform
