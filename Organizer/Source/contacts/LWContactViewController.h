// The contacts tab: a group outline over every contact library, and either
// the card view (people of the selected group, the card of the first selected
// person under its summary strip) or the list view (a table of chosen contact
// fields, sorted by up to five columns). It saves the shown person when the
// selection moves on, searches by quick search, advanced find or alphabet
// bar, and keeps what the tab state store saves.
#pragma once

#include "Organizer/Source/shell/LWOrganizerViewController.h"
#include "Organizer/Source/shell/controls/LWEnhancedSplitView.h"
#include "frameworks/QKDataModel/QKGroup.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "platform/appkit/Responder.h"
#include "platform/appkit/TableView.h"
#include "platform/foundation/NotificationCenter.h"

#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class LWBlockHolderView;
class LWConflictResolutionWindowController;
class LWContactDragProvider;
class LWContactGroupOutline;
class LWContactMergeWindowController;
class LWSmartGroupEditorWindowController;
class QKSmartGroup;
struct LWGroupOutlineItem;
class LWOrganizationSynchronizerPanelController;
class LWOrganizerBlockHolderViewController;
class LWPhoneFormatter;
class LWOutlineView;
class LWSummaryViewController;
class LWTableView;
class LWVerticalSegmentedControl;
class QKContactSearchSession;
class QScrollArea;
class QSlider;
class QTimer;

// Has the contacts tabs rebuild their list columns; the user info may name the
// columns to add ("LWAddColumns") and to remove ("LWRemoveColumns").
extern const QString LWReloadContactListView;
extern const QString LWAddColumnsKey; // "LWAddColumns"
extern const QString LWRemoveColumnsKey; // "LWRemoveColumns"

class LWContactViewController : public LWOrganizerViewController,
                                private platform::TableViewDataSource,
                                private platform::TableViewDelegate,
                                private platform::SplitViewDelegate {
    Q_OBJECT
public:
    static const QString dontProcessEventsKey; // "DontProcessEvents"
    // How long a selection change waits for a further one.
    static constexpr int arrowKeyLookAheadMilliseconds = 100;

    explicit LWContactViewController(QObject* parent = nullptr);
    ~LWContactViewController() override;

    // The tab protocol
    void stopTimers() override { }
    void disconnectViewDelegates() override;
    QKLibrary* selectedLibrary() const override;
    QString windowTitle() const override;
    QString searchString() const override { return _searchString; }
    bool shouldDimLabel() const override;
    QString labelText() const override;
    qint32 viewType() const override { return _viewType; }
    void print() override;
    void goForwardClicked() override { selectNext(); }
    void goBackwardClicked() override { selectPrevious(); }
    void setAuxiliaryViewHidden(bool hidden) override;
    bool isAuxiliaryViewHidden() const override;
    void removeSelectedObjects() override;
    void duplicateSelectedObjects() override;
    bool canDuplicateOrRemove() const override;
    void selectNext() override;
    bool canSelectNext() const override;
    void selectPrevious() override;
    bool canSelectPrevious() const override;
    QWidget* view() override;
    LWOrganizerWinController* winController() const override { return _parentContactWinController; }
    void setWinController(LWOrganizerWinController* controller) override
    {
        _parentContactWinController = controller;
    }

    // Layout
    void showColumns();
    void showListView();
    // Applies a zoom slider value to the card; answers the value the slider shows.
    double zoomAction(double value);
    double zoomFactor() const { return _zoomFactor; }
    double zoomSliderValue() const;
    double widthOfGroupListTable() const;
    double widthOfPersonListTable() const;
    void setWidthOfGroupListTable(double groupWidth, double personWidth);
    void setGroupListTableWidth(double width);
    // The window's keyboard loop: the views in the order Tab visits them.
    QList<QWidget*> keyLoop() const { return _keyLoop; }
    void setupKeyLoop();
    // Makes or drops the summary strip by the settings and sizes the card under it.
    void setupSummaryView();

    // Selection, editing and saving
    void buildSelectedPeopleArray();
    QKRecordList personArrayForTableView(const platform::TableView* table);
    QKRecordList selectedPeople() const { return _selectedPeople; }
    std::shared_ptr<QKPerson> editingPerson() const { return _editingPerson; }
    void selectPeopleWithUniqueIDs(const QVariant& uniqueIDs);
    void selectPersonWithUniqueID(const QString& uniqueID);
    int rowForPersonWithUniqueID(const QString& uniqueID);
    QVariant uniqueIDsOfSelectedPeople() const;
    void forceSelectedUserToBeSaved() { forceSelectedUserToBeSavedAndPerformSave(true); }
    void forceSelectedUserToBeSavedAndPerformSave(bool performSave);
    bool selectedPersonWasUpdated() const { return _firstSelectedPersonWasUpdated; }
    void setSelectedPersonWasUpdated(bool updated) { _firstSelectedPersonWasUpdated = updated; }
    // A new contact not yet in its library, shown as row 0.
    void setNewPerson(const std::shared_ptr<QKPerson>& person, QKLibrary* library);
    bool isContactSelected() const { return !_selectedPeople.isEmpty(); }
    bool selectedContactCanBeModified() const;
    int selectedContactsAreOrganizations() const;
    bool selectedContactIsMe() const;
    qint64 nameBlockUsedBySelectedContact() const;
    int nameOrderingInPerson() const;
    bool isBlockWithIDHidden(int blockID) const;
    // Whether a menu item of the tab is enabled; it may check or retitle it.
    bool validateMenuItem(platform::ValidatedItem& item) const;
    bool isCollapsed() const { return _collapsed; }
    void setCollapsed(bool collapsed);
    void reloadPersonTable();
    void reloadListTable();
    // The summary strip redraws the picture, or the line of a property.
    void updateSummaryViewImage();
    void updateSummaryViewProperty(const QString& property);
    // How often the card was given a person to show.
    int cardLoadCount() const { return _cardLoads; }
    // Runs the selection handler as a table's selection change would.
    void tableSelectionDidChange(platform::TableView* table, bool madeUp);

    // Contact actions. Deleting asks first (in a plain group: delete or only
    // remove from the group); every answer, Cancel included, saves the library.
    void addNewContact() { addNewContactThatIsCompany(false); }
    void addNewOrganization() { addNewContactThatIsCompany(true); }
    void addNewContactThatIsCompany(bool company);
    void removeSelectedContacts();
    // code 1 deletes (removes from the group when one is given), -1 deletes from a group, 0 only saves.
    void removeContactsSheetDidEnd(qint64 code, const QKGroupRef& group);
    // Attachments of the edited person; a library that cannot hold them
    // refuses with an alert. A failed save of file links is reported.
    void newNoteForSelectedContact(int windowType = 0, int communicationType = 0);
    void newIncomingCall() { newNoteForSelectedContact(0, 1); }
    void newOutgoingCall() { newNoteForSelectedContact(0, 2); }
    void newCalendarEvent() { newCalendarActivityForSelectedContact(false); }
    void newCalendarTask() { newCalendarActivityForSelectedContact(true); }
    void newCalendarActivityForSelectedContact(bool task);
    void newFileAttachment();
    bool attachFilesToSelectedContact(const QStringList& paths);
    // Duplicates: asks to review the library's duplicate sets, or merges the
    // selected people; answers the window opened, if any.
    LWContactMergeWindowController* checkForDuplicateContacts();
    LWContactMergeWindowController* mergeSelectedContacts();
    // Adds an entry to the card block of that identifier (1 to 10) while it is hidden.
    void addFieldToSelectedContact(int blockID);
    void toggleSelectedContactsAsOrganization();
    void makeSelectedContactMe();
    void sendEmailToSelectedContacts();
    void chooseCustomImageForSelectedContact();
    // False, after an alert, when the file is no readable image.
    bool setCustomImageFromFile(const QString& path);
    void clearCustomImageInSelectedContact();

    // Group editing: a new group (a sub-group of a selected plain group),
    // and deleting the selected group or taking it out of its shown parent.
    // Asks for the name in the new-group panel.
    void addNewGroup();
    void addNewGroupNamed(const QString& name);
    void removeSelectedGroup();
    // The smart-group editor as a sheet on the tab's window, for a new smart
    // group of the selected library or for the selected smart group; when OK
    // ends it and a smart group is selected, its people are looked up again.
    // Answers the editor, open until its window closes (null when there is
    // nothing to edit).
    LWSmartGroupEditorWindowController* addNewSmartGroup();
    LWSmartGroupEditorWindowController* edit();
    // People dragged onto a group row join the group as the library's own
    // records; onto a library row they are added unless already there.
    bool dropPeopleOnOutlineItem(const LWGroupOutlineItem& item, const QByteArray& data);

    // Group outline
    QString uniqueIDOfSelectedGroup() const;
    void selectGroupWithUniqueID(const QString& uniqueID);
    // The selected library's persistent identifier when it is not the local one.
    QString selectedNonLocalLibraryID() const;
    void selectLibraryWithID(const QString& libraryID);
    QVariant uniqueIDsOfExpandedItems() const;
    void expandItemsWithUniqueIDs(const QVariant& uniqueIDs);
    void reloadGroupTable();
    void showOrHideStatusTableColumn();

    // List view, alphabet bar and search
    QVariant listViewColumnIdentifiers() const;
    void setListViewColumnIdentifiers(const QVariant& columns);
    QVariant listViewSortColumns() const;
    void setListViewSortColumns(const QVariant& sorting);
    void setupListView();
    void setupListViewSorting();
    // Has every other contacts tab rebuild its list columns, not this one.
    void reloadOtherListViews();
    void listTableHeaderClicked(const QString& identifier, bool shift);
    qint32 searchCriteria() const { return _searchCriteria; }
    void setSearchCriteriaButDontActuallySearch(qint32 criteria) { _searchCriteria = criteria; }
    void setSearchCriteria(qint32 criteria, const QString& text);
    // Imported (unsaved) people: the duplicate check, then a sheet asking to
    // add the new ones and replace the ones they match. On "OK" each matched
    // person takes the values of the import that matched it.
    void importContacts(const QList<std::shared_ptr<QKPerson>>& people);
    // Dropped vCard data: UTF-16 by its byte-order mark, else in the encoding
    // the user chooses. False when nothing was imported.
    bool importVCardData(const QByteArray& data);
    // The review window "Review Changes…" opened last, while it is open.
    LWConflictResolutionWindowController* conflictReview() const;
    bool selectedGroupCanBeModified() const { return true; }
    // Whether the selected library is another than the local one.
    bool remoteDatabaseIsSelected() const;
    bool advancedSearchEnabled() const { return _advancedSearchEnabled; }
    void setAdvancedSearchEnabled(bool enabled);
    std::shared_ptr<QKContactSearchSession> searchSession() const { return _searchSession; }
    void setSearchSession(const std::shared_ptr<QKContactSearchSession>& session);
    void setupInitialSegmentedControl();
    void initialSegmentClicked();
    void setTableFont(const QFont& font, const QColor& color);

    // Card block states kept for the tab state
    QVariant expandedStateArrayForSingleBlockViews() const { return _singleBlocks; }
    void setExpandedStateForSingleBlockViews(const QVariant& states) { _singleBlocks = states; }
    QVariant expandedStateArrayForAddressBlockViews() const { return _addressBlocks; }
    void setExpandedStateForAddressBlockViews(const QVariant& states) { _addressBlocks = states; }
    std::optional<quint64> showMaskForHistoryBlock() const { return _historyShowMask; }
    void setShowMaskForHistoryBlock(quint64 mask) { _historyShowMask = mask; }

    // The views, for the window and for tests.
    LWOutlineView* groupTable() const { return _groupTable; }
    LWContactGroupOutline* groupOutline() const { return _groupOutline.get(); }
    LWTableView* personTable() const { return _personTable; }
    LWTableView* listTable() const { return _listTable; }
    LWVerticalSegmentedControl* initialSegmentedControl() const { return _initialSegmentedControl; }
    LWEnhancedSplitView* splitView() const { return _splitView; }
    LWEnhancedSplitView* listViewSplitView() const { return _listViewSplitView; }
    LWBlockHolderView* blockHolderView() const { return _blockHolderView; }
    LWSummaryViewController* summaryViewController() const { return _summaryViewController; }
    LWOrganizerBlockHolderViewController* blockHolderViewController() const { return _bhvController.get(); }

Q_SIGNALS:
    // An Option-click asks the window for a new contacts tab showing the
    // person in the same outline row (a group's or a library's identifier).
    void newTabRequestedForPerson(
        const QString& groupID, const QString& libraryID, const QString& personID, bool bringToFront);
    // A double click asks for the person's card in a window of its own.
    void openPersonInOwnContactViewRequested(const std::shared_ptr<QKPerson>& person);

private:
    void tableViewClicked(platform::TableView& table);
    void tableViewDoubleClicked(platform::TableView& table);
    // Table data source and delegate, for the person and list tables.
    int numberOfRowsInTableView(platform::TableView* table) override;
    QVariant objectValue(platform::TableView* table, platform::TableColumn* column, int row) override;
    void setObjectValue(
        platform::TableView* table, const QVariant& value, platform::TableColumn* column, int row) override;
    void willDisplayCell(platform::TableView* table, platform::CellDisplay& cell,
        platform::TableColumn* column, int row) override;
    bool shouldSelectRow(platform::TableView* table, int row) override;
    bool shouldEditTableColumn(platform::TableView* table, platform::TableColumn* column, int row) override;
    void didClickTableColumn(platform::TableView* table, platform::TableColumn* column) override;
    void tableViewSelectionDidChange(platform::TableView* table) override;
    // Drags out of and drops on the person and list tables.
    bool tableViewWriteRows(
        platform::TableView* table, const QList<int>& rows, platform::Pasteboard& pasteboard) override;
    int tableViewValidateDrop(platform::TableView* table, const QMimeData& data, int row) override;
    bool tableViewAcceptDrop(platform::TableView* table, const QMimeData& data, int row) override;
    // Dropped events or tasks get the person at the row as an attendee; failed saves are shown.
    // Dropped people of the row's library are related to its person through the relationship panel.
    bool relateDroppedPeopleToPersonAtRow(const QByteArray& data, platform::TableView* table, int row);
    bool addDroppedActivitiesToPersonAtRow(const QByteArray& data, platform::TableView* table, int row);

    // Split-view delegate
    bool resizeSubviewsWithOldSize(platform::SplitView* splitView, QSize oldSize) override;
    double constrainMinCoordinate(platform::SplitView* splitView, double proposed, int dividerIndex) override;

    void loadView();
    QWidget* tabWindow() const;
    bool groupOutlineHasFocus() const;
    void refreshPictureAndSave();
    // The edited person's library when it may hold attachments of that kind
    // (2 events and tasks, 4 notes), after saving the person; else null.
    QKLibrary* attachLibraryAllowing(int capability);
    LWContactMergeWindowController* openMergeWindow(
        QKLibrary& library, const QList<QList<std::shared_ptr<QKPerson>>>& sets, bool exclusive);
    LWConflictResolutionWindowController* reviewMatchedPeople(
        const QList<std::shared_ptr<QKPerson>>& stored, const QList<std::shared_ptr<QKPerson>>& replacements);
    bool addImportedPeople(const QList<std::shared_ptr<QKPerson>>& people);
    bool replaceMatchedPeople(
        const QList<std::shared_ptr<QKPerson>>& stored, const QList<std::shared_ptr<QKPerson>>& replacements);
    void observeNotifications();
    void observeLibraryState(QKLibrary* library);
    platform::TableView* contactTableViewForViewType() const;
    void beginEditingFirstSelectedPerson();
    void offerOrganizationUpdate(const std::shared_ptr<QKPerson>& person);
    void groupSelectionDidChange();
    LWSmartGroupEditorWindowController* openSmartGroupEditor(const std::shared_ptr<QKSmartGroup>& group);
    void uiNeedsUpdating(const platform::Notification& notification);
    // The card rebuilt after its layout settings changed.
    void reinitializeBlockHolderView();
    void updateUIForSearchResults(const platform::Notification& notification);
    void addListViewColumnsWithIdentifiers(const QStringList& identifiers);
    void removeListViewColumnsWithIdentifiers(const QStringList& identifiers);
    // Notification handlers
    void adjustFontSize();
    void phoneFormatterOptionChanged();
    void reloadListView(const platform::Notification& notification);
    void reloadSummaryView();
    void resetKeyLoopOrder();
    void reloadBlockHolderView(const platform::Notification& notification);
    void contactWasPruned(const platform::Notification& notification);
    void summaryImageNeedsUpdate(const platform::Notification& notification);
    void summaryPropertyNeedsUpdate(const platform::Notification& notification);
    void personUpdated(const platform::Notification& notification);
    // Whether a card notice comes from this tab's card or one of its blocks.
    bool isOwnCardPoster(const void* object) const;
    // Shows or hides the card's blocks; the keyboard loop follows on a later turn.
    void setupBlockViewsVisibility();
    QVariant personTableName(const QKPerson& person) const;
    void moveGroupPaneTo(LWEnhancedSplitView* split);
    void updateTabLabel();
    void updateStatusLine();
    bool textShouldBeWhite(const platform::TableView* table, int row) const;
    bool isOptionKeyDown() const;

    LWOrganizerWinController* _parentContactWinController = nullptr;
    platform::ScopedObserver _observer;
    QList<int> _distributedTokens;
    bool _reloadingOtherListViews = false;

    // Views
    QPointer<QWidget> _contactView;
    QPointer<QWidget> _listView;
    LWEnhancedSplitView* _splitView = nullptr;
    LWEnhancedSplitView* _listViewSplitView = nullptr;
    LWEnhancedSplitView* _summaryAndBlockHolderSplitView = nullptr;
    QWidget* _summaryViewBase = nullptr;
    QScrollArea* _contactViewBlockHolderScrollView = nullptr;
    QWidget* _groupTableSuperview = nullptr;
    QWidget* _contactViewGroupSpace = nullptr;
    QWidget* _listViewGroupSpace = nullptr;
    LWOutlineView* _groupTable = nullptr;
    QWidget* _personPane = nullptr;
    LWTableView* _personTable = nullptr;
    LWTableView* _listTable = nullptr;
    QSlider* _zoomSlider = nullptr;
    LWVerticalSegmentedControl* _initialSegmentedControl = nullptr;
    QList<QWidget*> _keyLoop;
    bool _isLoadingView = false;
    QTimer* _lookAheadTimer = nullptr;
    QPointer<platform::TableView> _lookAheadTable;

    // Card and records
    LWBlockHolderView* _blockHolderView = nullptr;
    std::unique_ptr<LWOrganizerBlockHolderViewController> _bhvController;
    LWSummaryViewController* _summaryViewController = nullptr;
    std::unique_ptr<LWContactGroupOutline> _groupOutline;
    QKRecordList _selectedPeople;
    std::shared_ptr<QKPerson> _editingPerson;
    QKRecordRef _originalEditingPerson;
    std::shared_ptr<QKPerson> _newPerson;
    QKLibrary* _newPersonLibrary = nullptr;
    bool _firstSelectedPersonWasUpdated = false;
    std::shared_ptr<LWOrganizationSynchronizerPanelController> _organizationSheet;
    QPointer<QWidget> _conflictReview;
    bool _collapsed = true;
    int _cardLoads = 0;
    QColor _tableTextColor = Qt::black;
    bool _showsSortKeyInBold = false;
    qint32 _sortBy = 1;
    QImage _personImage;
    QImage _selfPersonImage;
    QImage _companyImage;
    double _zoomFactor = 1.0;
    double _zoomValue = 6.0;

    // Search and list view
    qint32 _searchCriteria = 0;
    QString _searchString;
    std::shared_ptr<QKContactSearchSession> _searchSession;
    // The owner of the last drag's data, which the pasteboard holds weakly.
    std::shared_ptr<LWContactDragProvider> _dragProvider;
    bool _advancedSearchEnabled = false;
    std::optional<QVariantList> _sortDataForListView;
    bool _listViewHasBeenSetUp = false;
    QStringList _listViewStoredColumnIdentifiers;
    std::optional<QKRecordList> _listViewSortedPeople;
    std::optional<QKRecordList> _personTableRows;
    // The phone column's formatter while phone formatting is on.
    std::unique_ptr<LWPhoneFormatter> _listPhoneFormatter;

    // Layout state
    double _originalGroupViewWidth = 0;
    double _originalPersonViewWidth = 0;
    qint32 _viewType = LWContactCardViewType;

    // Asked for before the rows they name exist (a restored tab).
    QStringList _pendingSelectedPeople;
    QString _pendingGroup;
    QString _pendingLibraryID;
    QVariant _singleBlocks;
    QVariant _addressBlocks;
    std::optional<quint64> _historyShowMask;
};
