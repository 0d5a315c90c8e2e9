// The contacts tab. This build's tab shows an empty view: it keeps what the
// window and the tab-state store give it and hands it back, so that a tab's
// state survives quitting and swapping to a calendar and back.
#pragma once

#include "Organizer/Source/shell/LWOrganizerViewController.h"

#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class QKContactSearchSession;
class QKPerson;

class LWContactViewController : public LWOrganizerViewController {
    Q_OBJECT
public:
    explicit LWContactViewController(QObject* parent = nullptr);
    ~LWContactViewController() override;

    void stopTimers() override { }
    void disconnectViewDelegates() override { }
    QKLibrary* selectedLibrary() const override { return nullptr; }
    QString windowTitle() const override;
    QString searchString() const override { return _searchString; }
    bool shouldDimLabel() const override { return false; }
    QString labelText() const override;
    qint32 viewType() const override { return _viewType; }
    void print() override { }
    void goForwardClicked() override { }
    void goBackwardClicked() override { }
    void setAuxiliaryViewHidden(bool hidden) override { _auxiliaryViewHidden = hidden; }
    bool isAuxiliaryViewHidden() const override { return _auxiliaryViewHidden; }
    void removeSelectedObjects() override { }
    void duplicateSelectedObjects() override { }
    bool canDuplicateOrRemove() const override { return false; }
    void selectNext() override { }
    bool canSelectNext() const override { return false; }
    void selectPrevious() override { }
    bool canSelectPrevious() const override { return false; }
    QWidget* view() override;
    LWOrganizerWinController* winController() const override { return _winController; }
    void setWinController(LWOrganizerWinController* controller) override { _winController = controller; }

    // Called by the window
    void showColumns() { _viewType = LWContactCardViewType; }
    void showListView() { _viewType = LWContactListViewType; }
    void buildSelectedPeopleArray() { }
    void selectPeopleWithUniqueIDs(const QVariant& uniqueIDs) { _selectedPeople = uniqueIDs; }
    void forceSelectedUserToBeSaved() { }
    bool selectedPersonWasUpdated() const { return false; }
    qint32 searchCriteria() const { return _searchCriteria; }
    void setSearchCriteriaButDontActuallySearch(qint32 criteria) { _searchCriteria = criteria; }
    bool advancedSearchEnabled() const { return _advancedSearchEnabled; }
    void setAdvancedSearchEnabled(bool enabled) { _advancedSearchEnabled = enabled; }
    void setSearchSession(const std::shared_ptr<QKContactSearchSession>& session)
    {
        _searchSession = session;
    }
    std::shared_ptr<QKContactSearchSession> searchSession() const { return _searchSession; }
    void selectPersonWithUniqueID(const QString& uniqueID) { _selectedPeople = QStringList { uniqueID }; }
    void importContacts(const QList<std::shared_ptr<QKPerson>>& people) { }
    bool isContactSelected() const { return !_selectedPeople.toList().isEmpty(); }
    bool selectedGroupCanBeModified() const { return true; }
    bool remoteDatabaseIsSelected() const { return !_selectedLibraryID.isEmpty(); }
    void setSearchCriteria(qint32 criteria, const QString& string)
    {
        _searchCriteria = criteria;
        _searchString = string;
    }

    // Kept for the tab state; an invalid QVariant is a value the tab lacks.
    QVariant uniqueIDsOfSelectedPeople() const { return _selectedPeople; }
    double widthOfGroupListTable() const { return _groupTableWidth; }
    double widthOfPersonListTable() const { return _personTableWidth; }
    void setWidthOfGroupListTable(double groupWidth, double personWidth);
    void setGroupListTableWidth(double width) { _groupTableWidth = width; }
    QVariant expandedStateArrayForSingleBlockViews() const { return _singleBlocks; }
    void setExpandedStateForSingleBlockViews(const QVariant& states) { _singleBlocks = states; }
    QVariant expandedStateArrayForAddressBlockViews() const { return _addressBlocks; }
    void setExpandedStateForAddressBlockViews(const QVariant& states) { _addressBlocks = states; }
    QVariant uniqueIDsOfExpandedItems() const { return _expandedItems; }
    void expandItemsWithUniqueIDs(const QVariant& uniqueIDs) { _expandedItems = uniqueIDs; }
    bool isCollapsed() const { return _collapsed; }
    void setCollapsed(bool collapsed) { _collapsed = collapsed; }
    QVariant listViewColumnIdentifiers() const { return _listColumns; }
    void setListViewColumnIdentifiers(const QVariant& columns) { _listColumns = columns; }
    QVariant listViewSortColumns() const { return _listSorting; }
    void setListViewSortColumns(const QVariant& sorting) { _listSorting = sorting; }
    std::optional<quint64> showMaskForHistoryBlock() const { return _historyShowMask; }
    void setShowMaskForHistoryBlock(quint64 mask) { _historyShowMask = mask; }
    QString uniqueIDOfSelectedGroup() const { return _selectedGroup; }
    void selectGroupWithUniqueID(const QString& uniqueID) { _selectedGroup = uniqueID; }
    // The selected library's persistent identifier when it is not the local one.
    QString selectedNonLocalLibraryID() const { return _selectedLibraryID; }
    void selectLibraryWithID(const QString& libraryID);

private:
    LWOrganizerWinController* _winController = nullptr;
    QPointer<QWidget> _view;
    qint32 _viewType = LWContactCardViewType;
    bool _auxiliaryViewHidden = false;
    qint32 _searchCriteria = 0;
    QString _searchString;
    bool _advancedSearchEnabled = false;
    std::shared_ptr<QKContactSearchSession> _searchSession;
    QVariant _selectedPeople;
    double _groupTableWidth = 180.0;
    double _personTableWidth = 220.0;
    QVariant _singleBlocks;
    QVariant _addressBlocks;
    QVariant _expandedItems;
    bool _collapsed = true;
    QVariant _listColumns;
    QVariant _listSorting;
    std::optional<quint64> _historyShowMask;
    QString _selectedGroup;
    QString _selectedLibraryID;
};
