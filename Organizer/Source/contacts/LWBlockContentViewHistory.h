// The attachments block of a contact card: one sortable table of the notes,
// events, tasks, file attachments and mail of the card's person (and of
// further people in the merge windows), filtered by kind. From it the user
// adds, opens, detaches and deletes attachments, changes the status of
// events and tasks in place, and drops files, events and tasks.
#pragma once

#include "Organizer/Source/contacts/LWHistoryItem.h"
#include "Organizer/Source/contacts/LWHistorySorting.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewController.h"
#include "platform/appkit/TableView.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/NotificationCenter.h"

#include <QList>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

class LWContactViewController;
class LWHistoryTableView;
class QKLibrary;
class QKPerson;
class QLabel;
class QMimeData;
class QPushButton;

namespace platform {
class MailQuery;
class PopUpButton;
} // namespace platform

class LWBlockContentViewHistory : public LWBlockContentViewController,
                                  public platform::TableViewDataSource,
                                  public platform::TableViewDelegate {
    Q_OBJECT
public:
    explicit LWBlockContentViewHistory(QObject* parent = nullptr);
    ~LWBlockContentViewHistory() override;

    LWContactViewController* contactViewController() const { return _nonretainedCVC; }
    void setContactViewController(LWContactViewController* controller) { _nonretainedCVC = controller; }
    // Which kinds of rows show; every kind at first. Restoring a mask selects
    // its pop-up item and reloads.
    quint32 showMask() const { return _showMask; }
    void setShowMask(quint32 mask);
    const QList<std::shared_ptr<QKPerson>>& additionalPeople() const { return _additionalPeople; }
    void setAdditionalPeople(const QList<std::shared_ptr<QKPerson>>& people) { _additionalPeople = people; }
    // Whether the card hides empty blocks (YES without a contact view).
    void setCardHidesEmptyBlocks(bool hides) { _cardHidesEmptyBlocks = hides; }
    // The mail search reads this notmuch configuration (notmuch's own by default).
    void setMailConfigurationPath(const QString& path) { _mailConfigurationPath = path; }

    // Who keeps the windows the block opens until they close (the
    // application controller's register); none keeps them by themselves.
    static void setOtherWindowRegistrar(std::function<void(QWidget*)> registrar);

    // A person, or nothing; another record is a programming error.
    void setRepresentedObject(const QKRecordRef& record) override;
    void loadRecordIntoView() override { loadTableArrayWhenIdle(); }
    bool hasContent() const override { return !_tableArray.isEmpty(); }

    void loadTableArray();
    void loadTableArrayWhenIdle();
    const QList<LWHistoryItem>& rows() const { return _tableArray; }
    bool isOtherPeoplesRow(int row) const;
    QString numberOfItemsText() const;
    LWHistorySortContext sortContext() const;
    // Rows the view is sized for (3 to 12) and the block's height change.
    static int clampedRowCount(int rows) { return std::clamp(rows, 3, 12); }
    bool showsVerticalScroller() const { return _showsScroller; }
    // Whether the block shows after the last load.
    bool isBlockShown() const { return _blockShown; }

    void showClicked(int tag);
    void columnsClicked(const QString& identifier);
    // Actions.
    void addClicked(int tag, const QKRecordRef& formDefinition = nullptr);
    void removeClicked();
    void doubleClickRow(int row);
    // The status menu item chosen in the type column of an event or task row.
    void setStatusOfRow(int row, int itemIndex);
    Qt::DropAction validateDrop(const QMimeData* data, bool fromThisTable, bool optionDown) const;
    bool acceptDrop(const QMimeData* data, bool optionDown);

    LWHistoryTableView* tableView() const { return _table; }
    platform::PopUpButton* showButton() const { return _showButton; }

    int numberOfRowsInTableView(platform::TableView* tableView) override;
    QVariant objectValue(platform::TableView* tableView, platform::TableColumn* column, int row) override;
    void willDisplayCell(platform::TableView* tableView, platform::CellDisplay& cell,
        platform::TableColumn* column, int row) override;
    void didClickTableColumn(platform::TableView* tableView, platform::TableColumn* column) override;
    void tableViewSelectionDidChange(platform::TableView* tableView) override;

    // The type column's image name of a row.
    QString imageNameForRow(int row, bool selectedAndFocused = false) const;
    // The form submenu's definitions: the library's when it holds notes.
    QList<QKRecordRef> formDefinitions() const;
    // The status menu of an event or task row; empty for other rows.
    QStringList statusMenuTitles(int row) const;
    // Status menu tags by item: events 0-3 in order; tasks as their images show.
    static int taskStatusForMenuItem(int index);

protected:
    void loadView(QWidget* view) override;

private:
    void setupTableViewColumns();
    void setupSortingIndicator();
    void resizeViewWithTableViewRowsBefore(int before, int after);
    void filterNotesNotOfCommunicationTypes(const QList<int>& types);
    void emailStep(const QKPerson& person, const QString& highlighted);
    void restartEmailQuery(const QKPerson& person, const QString& highlighted);
    QKLibrary* libraryForAdding() const;
    void presentError(const platform::Error& error) const;
    void openNote(const std::shared_ptr<QKRecord>& note, bool isNew);
    std::shared_ptr<QKPerson> person() const;

    LWHistoryTableView* _table = nullptr;
    platform::PopUpButton* _addButton = nullptr;
    QPushButton* _removeButton = nullptr;
    QLabel* _numberOfItemsTxt = nullptr;
    QLabel* _showTxt = nullptr;
    platform::PopUpButton* _showButton = nullptr;
    platform::PopUpButton* _columnsButton = nullptr;
    QList<LWHistoryItem> _tableArray;
    QList<LWHistoryItem> _otherPeopleTableArray;
    QString _sortColumnID;
    bool _sortDescending = false;
    quint32 _showMask = 0xFFFFFFFFu;
    LWContactViewController* _nonretainedCVC = nullptr;
    QList<std::shared_ptr<QKPerson>> _additionalPeople;
    std::unique_ptr<platform::MailQuery> _emailQuery;
    bool _restartEmailQuery = false;
    bool _cardHidesEmptyBlocks = true;
    bool _showsScroller = false;
    bool _blockShown = false;
    QString _mailConfigurationPath;
    QTimer _idleLoad;
    platform::ScopedObserver _observer;
};
