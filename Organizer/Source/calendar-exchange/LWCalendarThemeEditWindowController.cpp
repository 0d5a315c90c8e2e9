// The theme editor sheet.
#include "Organizer/Source/calendar-exchange/LWCalendarThemeEditWindowController.h"

#include "Organizer/Source/shell/LWPreferences.h"
#include "platform/appkit/Sheet.h"
#include "platform/foundation/StringTable.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Lets the user edit the list of calendar themes in a dialog. _themeArray holds the themes and
// table row n shows its element n, so a change to the array is followed by reloadTable, after a
// new sort when a name was added or changed. Text typed into a cell comes back through itemChanged
// to renameThemeAtRow, while _reloading keeps the table's own filling out of that path. Additions,
// renames and deletions reach LWPreferences as they happen, so closing has nothing left to save.
QString themeEditorString(const QString& key)
{
    return platform::localizedString(key, QString());
}

} // namespace

LWCalendarThemeEditWindowController::LWCalendarThemeEditWindowController(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CalendarThemeEditWindow"));
    setWindowTitle(themeEditorString(QStringLiteral("Edit Themes")));
    _themeArray = LWPreferences::sharedPreferences().calendarThemes();
    sortThemes();

    auto* layout = new QVBoxLayout(this);
    _table = new QTableWidget(0, 1, this);
    _table->horizontalHeader()->hide();
    _table->horizontalHeader()->setStretchLastSection(true);
    _table->verticalHeader()->hide();
    _table->setSelectionMode(QAbstractItemView::SingleSelection);
    _table->setSelectionBehavior(QAbstractItemView::SelectRows);
    _table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    layout->addWidget(_table);
    auto* buttons = new QHBoxLayout;
    _addButton = new QPushButton(themeEditorString(QStringLiteral("Add")), this);
    _deleteButton = new QPushButton(themeEditorString(QStringLiteral("Delete")), this);
    _closeButton = new QPushButton(themeEditorString(QStringLiteral("Close")), this);
    // Push buttons in a QDialog are auto-default, so Return could press one. Add and Delete opt
    // out, which keeps Return in the table from adding or deleting a theme.
    _addButton->setAutoDefault(false);
    _deleteButton->setAutoDefault(false);
    buttons->addWidget(_addButton);
    buttons->addWidget(_deleteButton);
    buttons->addStretch();
    buttons->addWidget(_closeButton);
    layout->addLayout(buttons);

    connect(_addButton, &QPushButton::clicked, this, [this] { addClicked(); });
    connect(_deleteButton, &QPushButton::clicked, this, [this] { deleteClicked(); });
    connect(_closeButton, &QPushButton::clicked, this, [this] { closeClicked(); });
    connect(_table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { itemChanged(item); });
    connect(_table, &QTableWidget::itemSelectionChanged, this, [this] { tableViewSelectionDidChange(); });

    reloadTable();
    // No selection signal has fired yet, so the Delete button gets its first state by hand.
    tableViewSelectionDidChange();
}

LWCalendarThemeEditWindowController::~LWCalendarThemeEditWindowController() = default;

QString LWCalendarThemeEditWindowController::displayNameOfTheme(const LWCalendarTheme& theme)
{
    const QString name = theme.name();
    // The stored names stay in English; only the text shown is translated.
    if (name == QLatin1String("Default") || name == QLatin1String("Print"))
        return themeEditorString(name);
    return name;
}

// Rows move here, so a row number taken before the sort no longer identifies a theme afterwards.
// Themes that compare equal keep their order.
void LWCalendarThemeEditWindowController::sortThemes()
{
    std::stable_sort(_themeArray.begin(), _themeArray.end(),
        [](const auto& a, const auto& b) { return a->compare(*b) < 0; });
}

// Compares by value and not by pointer, so a separate but equal object counts as fixed too. A
// missing default or print theme matches nothing.
bool LWCalendarThemeEditWindowController::isFixedTheme(const LWCalendarTheme& theme) const
{
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    const auto defaultTheme = preferences.defaultCalendarTheme();
    const auto printTheme = preferences.printCalendarTheme();
    return (defaultTheme && *defaultTheme == theme) || (printTheme && *printTheme == theme);
}

void LWCalendarThemeEditWindowController::reloadTable()
{
    // Setting an item emits itemChanged. Without the flag, each filled cell would be handled as a
    // rename typed by the user.
    _reloading = true;
    _table->setRowCount(int(_themeArray.size()));
    for (int row = 0; row < _themeArray.size(); ++row) {
        const LWCalendarTheme& theme = *_themeArray.at(row);
        auto* item = new QTableWidgetItem(displayNameOfTheme(theme));
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (!isFixedTheme(theme))
            flags |= Qt::ItemIsEditable;
        item->setFlags(flags);
        // The table takes ownership and deletes the item that was in the cell, so item pointers
        // from before a reload must not be used again.
        _table->setItem(row, 0, item);
    }
    _reloading = false;
}

void LWCalendarThemeEditWindowController::addClicked()
{
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    const QString pattern = themeEditorString(QStringLiteral("NewTheme%lu"));
    QString name;
    // Takes the first free number: with NewTheme1 and NewTheme2 present the result is NewTheme3. A
    // translated pattern has to keep %lu, since the number is all that makes the candidates
    // differ.
    for (qulonglong number = 1;; ++number) {
        name = QString(pattern).replace(QStringLiteral("%lu"), QString::number(number));
        if (!preferences.calendarThemeWithName(name))
            break;
    }
    auto theme = std::make_shared<LWCalendarTheme>(name);
    _themeArray.append(theme);
    preferences.addOrUpdateCalendarTheme(*theme);
    sortThemes();
    reloadTable();
    // The shared pointers are compared by address, so this finds the new theme wherever the sort
    // has put it.
    const int row = int(_themeArray.indexOf(theme));
    _table->clearSelection();
    _table->selectRow(row);
    tableViewSelectionDidChange();
    // The name opens for editing at once; what the user types then arrives through itemChanged as
    // an ordinary rename.
    if (QTableWidgetItem* item = _table->item(row, 0)) {
        _table->setCurrentItem(item);
        _table->editItem(item);
    }
}

void LWCalendarThemeEditWindowController::itemChanged(QTableWidgetItem* item)
{
    if (_reloading || !item)
        return;
    renameThemeAtRow(item->row(), item->text());
}

void LWCalendarThemeEditWindowController::renameThemeAtRow(int row, const QString& newName)
{
    if (row < 0 || row >= _themeArray.size())
        return;
    const std::shared_ptr<LWCalendarTheme> theme = _themeArray.at(row);
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    // The typed text is already in the cell, so a refused rename reloads the table to bring the
    // theme's real name back.
    if (isFixedTheme(*theme) || preferences.calendarThemeWithName(newName)) {
        reloadTable();
        return;
    }
    // An empty former name is still a name for the settings object.
    QString oldName = theme->name();
    if (oldName.isNull())
        oldName = QStringLiteral("");
    theme->setName(newName);
    preferences.addOrUpdateCalendarTheme(*theme, oldName);
    sortThemes();
    reloadTable();
    const int newRow = int(_themeArray.indexOf(theme));
    _table->selectRow(newRow);
    tableViewSelectionDidChange();
}

void LWCalendarThemeEditWindowController::deleteClicked()
{
    const QList<QTableWidgetItem*> selected = _table->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = selected.first()->row();
    if (row < 0 || row >= _themeArray.size())
        return;
    // Holding the theme itself keeps the choice steady. If the open edit renames it and the sort
    // moves it from row 0 to row 3, the pointer still means the same theme, while the row would
    // not.
    std::shared_ptr<LWCalendarTheme> theme = _themeArray.at(row);
    // An edit in progress ends first; it may rename and re-sort the list.
    // (moving the current cell commits and closes its editor).
    _table->setCurrentIndex(QModelIndex());
    // The button is disabled for these themes, but this method is public and can be called without
    // it.
    if (isFixedTheme(*theme))
        return;
    LWPreferences::sharedPreferences().removeCalendarTheme(*theme);
    _themeArray.removeOne(theme);
    reloadTable();
    tableViewSelectionDidChange();
}

void LWCalendarThemeEditWindowController::closeClicked()
{
    platform::Sheet::endSheet(this, platform::ModalResponseOK);
    // Skipped when endSheet has already hidden the dialog, so it is not finished twice.
    if (isVisible())
        accept();
}

void LWCalendarThemeEditWindowController::tableViewSelectionDidChange()
{
    const QList<QTableWidgetItem*> selected = _table->selectedItems();
    bool deletable = false;
    if (!selected.isEmpty()) {
        const int row = selected.first()->row();
        deletable = row >= 0 && row < _themeArray.size() && !isFixedTheme(*_themeArray.at(row));
    }
    _deleteButton->setEnabled(deletable);
}
