// The sheet in which the user adds, renames and deletes calendar themes: a
// one-column table of the theme names, sorted, with Add, Delete and Close.
// "Default" and "Print" are listed but can be neither renamed nor deleted.
// Every change goes to the settings object at once.
#pragma once

#include "Organizer/Source/calendar-exchange/LWCalendarTheme.h"

#include <QDialog>

#include <memory>

class QPushButton;
class QTableWidget;
class QTableWidgetItem;

class LWCalendarThemeEditWindowController : public QDialog {
public:
    explicit LWCalendarThemeEditWindowController(QWidget* parent = nullptr);
    ~LWCalendarThemeEditWindowController() override;

    void addClicked();
    void deleteClicked();
    void closeClicked();
    // The table's rename: refused silently when a theme of that name exists.
    void renameThemeAtRow(int row, const QString& newName);
    void tableViewSelectionDidChange();

    // "Default" and "Print" in the application's language, other names as they are.
    static QString displayNameOfTheme(const LWCalendarTheme& theme);

    QTableWidget* table() const { return _table; }
    QPushButton* deleteButton() const { return _deleteButton; }
    QPushButton* addButton() const { return _addButton; }
    QPushButton* closeButton() const { return _closeButton; }
    const QList<std::shared_ptr<LWCalendarTheme>>& themes() const { return _themeArray; }

private:
    void sortThemes();
    void reloadTable();
    bool isFixedTheme(const LWCalendarTheme& theme) const;
    void itemChanged(QTableWidgetItem* item);

    QPushButton* _deleteButton = nullptr;
    QPushButton* _addButton = nullptr;
    QPushButton* _closeButton = nullptr;
    QTableWidget* _table = nullptr;
    QList<std::shared_ptr<LWCalendarTheme>> _themeArray;
    bool _reloading = false;
};
