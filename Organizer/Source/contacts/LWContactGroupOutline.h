// The group outline of a contacts tab: every library holding contacts (rows
// in capitals), its all-contacts group, its groups and smart groups with
// their subgroups. Each group gets one outline item per unique identifier,
// reused across reloads; library rows can be selected only while their
// library is offline or failing.
#pragma once

#include "frameworks/QKDataModel/QKGroup.h"
#include "platform/appkit/OutlineView.h"

#include <QHash>
#include <QImage>
#include <QTimer>

#include <functional>
#include <memory>

class LWBackgroundlessButtonCell;
class QKLibrary;

struct LWGroupOutlineItem {
    enum Kind { Library, AllContacts, Group };
    Kind kind = Group;
    QKLibrary* library = nullptr;
    QKGroupRef group; // none for a library row
};

class LWContactGroupOutline : public platform::OutlineViewDataSource, public platform::OutlineViewDelegate {
public:
    static const QString groupColumnIdentifier; // "group"
    static const QString statusColumnIdentifier; // "status"

    explicit LWContactGroupOutline(platform::OutlineView* outline);
    ~LWContactGroupOutline() override;

    platform::OutlineView* outlineView() const { return _outline; }
    // Called after the selected row changed by the user or by code.
    void setSelectionHandler(std::function<void()> handler) { _selectionHandler = std::move(handler); }
    void setTextColor(const QColor& color) { _textColor = color; }

    // The libraries of the contact model, in their order.
    static QList<QKLibrary*> contactLibraries();
    // "NAME", or "NAME (ID)" when another library has the same name.
    static QString libraryTitle(QKLibrary* library, const QList<QKLibrary*>& libraries);

    const LWGroupOutlineItem* selectedItem() const;
    QKLibrary* selectedLibrary() const;
    QKGroupRef selectedGroup() const;
    // Empties the pool and reloads; outline items stay with their groups.
    void reload();
    // Selects the row of the library's first top-level group; false when there is none.
    bool selectLibraryWithID(const QString& libraryID);
    bool selectGroupWithUniqueID(const QString& uniqueID);
    QStringList uniqueIDsOfExpandedItems() const;
    void expandItemsWithUniqueIDs(const QStringList& uniqueIDs);
    // Forgets the outline items of the library's groups.
    void forgetLibrary(QKLibrary* library);
    // Whether a library row may be selected: offline or with an error.
    static bool libraryRowIsSelectable(const QKLibrary& library);

    // What a library row's status column shows.
    enum class LibraryStatus { None, Busy, Error, Offline };
    static LibraryStatus statusOfLibrary(const QKLibrary& library);
    // The alert behind a failing or offline library row's status button.
    enum class AccountAlert { None, SaveError, OnlineError, OfferToGoOnline };
    static AccountAlert accountAlertForLibrary(const QKLibrary& library);
    // Shows the library's account alert and does what its buttons ask; the
    // error alerts show only for server accounts.
    static void runAccountAlert(QKLibrary* library);
    // Connects on the next turn of the event loop; a failure is kept as the
    // library's online error.

    // The status column shows while a search runs or a library is busy,
    // failing or offline. Safe from any thread: other threads re-send it to
    // the main thread without waiting.
    void showOrHideStatusTableColumn(bool searchRunning);
    // The spinner of busy libraries turns while one is busy.
    bool isSpinnerAnimating() const;
    int spinnerFrame() const { return _spinnerFrame; }
    // One frame of the spinner, 16 points square; twelve frames make a turn.
    static QImage spinnerImage(int frame);

    // Data source and delegate.
    int numberOfChildrenOfItem(platform::OutlineView*, platform::OutlineItem item) override;
    platform::OutlineItem child(platform::OutlineView*, int index, platform::OutlineItem item) override;
    bool isItemExpandable(platform::OutlineView*, platform::OutlineItem item) override;
    QVariant objectValue(
        platform::OutlineView*, platform::TableColumn* column, platform::OutlineItem item) override;
    void willDisplayCell(platform::OutlineView*, platform::CellDisplay& cell, platform::TableColumn* column,
        platform::OutlineItem item) override;
    // A group row's new name is saved into its library; a failed save is shown.
    void setObjectValue(platform::OutlineView*, const QVariant& value, platform::TableColumn* column,
        platform::OutlineItem item) override;
    bool shouldSelectItem(platform::OutlineView*, platform::OutlineItem item) override;
    bool shouldEditTableColumn(
        platform::OutlineView*, platform::TableColumn*, platform::OutlineItem item) override;
    bool isGroupItem(platform::OutlineView*, platform::OutlineItem item) override;
    // A failing or offline library's status is a backgroundless button.
    QAbstractItemDelegate* dataCellForTableColumn(
        platform::OutlineView*, platform::TableColumn* column, platform::OutlineItem item) override;
    void outlineViewSelectionDidChange(platform::OutlineView*) override;
    // People dragged onto a group or library row go to the handler with the
    // row and their pasteboard data; it answers whether it took them.
    using PeopleDropHandler = std::function<bool(const LWGroupOutlineItem& item, const QByteArray& data)>;
    void setPeopleDropHandler(PeopleDropHandler handler) { _peopleDropHandler = std::move(handler); }
    // The parent a group was dragged out from, beside the group on the pasteboard.
    static const QString draggedGroupParentPboardType; // "LWContactGroupDragParent"
    bool outlineViewWriteItemsToPasteboard(platform::OutlineView* outline,
        const QList<platform::OutlineItem>& items, platform::Pasteboard& pasteboard) override;
    int outlineViewValidateDropOnItem(
        platform::OutlineView*, const QMimeData& data, platform::OutlineItem item) override;
    bool outlineViewAcceptDropOnItem(
        platform::OutlineView*, const QMimeData& data, platform::OutlineItem item) override;

private:
    static const LWGroupOutlineItem* itemOf(platform::OutlineItem item)
    {
        return static_cast<const LWGroupOutlineItem*>(item);
    }
    const LWGroupOutlineItem* libraryItem(QKLibrary* library);
    const LWGroupOutlineItem* groupItem(QKLibrary* library, const QKGroupRef& group);
    QKRecordList childGroups(const LWGroupOutlineItem& item) const;

    platform::OutlineView* _outline;
    QHash<QKLibrary*, std::shared_ptr<LWGroupOutlineItem>> _libraryItems;
    QHash<QString, std::shared_ptr<LWGroupOutlineItem>> _proxyObjectsForGroupTable;
    QList<std::shared_ptr<LWGroupOutlineItem>> _groupProxyPool;
    std::function<void()> _selectionHandler;
    PeopleDropHandler _peopleDropHandler;
    QColor _textColor;
    QImage _groupImage;
    QImage _allGroupImage;
    QImage _smartGroupImage;
    std::unique_ptr<LWBackgroundlessButtonCell> _statusButtonCell;
    std::unique_ptr<QTimer> _spinnerTimer;
    int _spinnerFrame = 0;
};
