// The attachments block of a contact card.
#include "Organizer/Source/contacts/LWBlockContentViewHistory.h"

#include "Organizer/Source/calendar/LWActivityWindowController.h"
#include "Organizer/Source/contacts/LWContactViewController.h"
#include "Organizer/Source/contacts/LWHistoryShowFilter.h"
#include "Organizer/Source/contacts/LWHistoryTableView.h"
#include "Organizer/Source/notes/LWNoteWindowController.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "frameworks/QKDataModel/QKCalendarAttendee.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKNoteFileAddress.h"
#include "frameworks/QKDataModel/QKNoteFolder.h"
#include "frameworks/QKDataModel/QKNotifications.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKPersonFileAttachment.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModel/QKRecordPasteboard.h"
#include "frameworks/QKDataModelGUI/LWBlockView.h"
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"
#include "frameworks/QKQTKit/QKBrowserView.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/PasteboardTypes.h"
#include "platform/appkit/PopUpButton.h"
#include "platform/foundation/FileOperations.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/metadata/MailQuery.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QString historyString(const char* key)
{
    return QCoreApplication::translate("LWBlockContentViewHistory", key);
}

QString historyFilled(const char* key, const QStringList& arguments)
{
    QString text = historyString(key);
    for (const QString& argument : arguments) {
        const qsizetype at = text.indexOf(QLatin1String("%@"));
        if (at < 0)
            break;
        text.replace(at, 2, argument);
    }
    return text;
}

struct HistoryColumnEntry {
    const char* identifier;
    const char* header;
    int width;
    int minWidth;
    int maxWidth;
};

const HistoryColumnEntry historyColumnEntries[] = {
    { "icon", "Type", 30, 30, 30 },
    { "title", "Title", 50, 50, 0 },
    { "modified", "Modified", 50, 50, 0 },
    { "created", "Created", 50, 50, 0 },
    { "startdate", "Start Date", 50, 50, 0 },
    { "enddate", "End Date", 50, 50, 0 },
    { "billabletime", "Billable Time", 50, 50, 0 },
};

QStringList historyEmailAddresses(const QKPerson& person)
{
    QStringList addresses;
    const QKMultiValue emails = person.valueForProperty(QKEmailAddressesProperty).value<QKMultiValue>();
    for (int index = 0; index < emails.count(); ++index) {
        const QString address = emails.valueAtIndex(index).toString().trimmed();
        if (!address.isEmpty())
            addresses.append(address);
    }
    return addresses;
}

void historySyncWhenIdle(const QKLibrary* library, bool localOnly)
{
    if (!localOnly || (library && library == QKLibraryManager::sharedManager().localLibrary()))
        QKSyncLauncher::sharedLauncher().doSyncWhenIdle();
}

QString historyDateText(const QVariant& value, bool withTime)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    const QDateTime date = value.toDateTime();
    if (!date.isValid())
        return {};
    const QLocale locale;
    return withTime ? locale.toString(date, QLocale::ShortFormat)
                    : locale.toString(date.date(), QLocale::ShortFormat);
}

std::function<void(QWidget*)>& historyWindowRegistrar()
{
    static std::function<void(QWidget*)> registrar;
    return registrar;
}

void historyRegisterWindow(QWidget* window)
{
    if (window && historyWindowRegistrar())
        historyWindowRegistrar()(window);
}

} // namespace

LWBlockContentViewHistory::LWBlockContentViewHistory(QObject* parent)
    : LWBlockContentViewController(parent)
    , _emailQuery(std::make_unique<platform::MailQuery>())
{
    _idleLoad.setSingleShot(true);
    _idleLoad.setInterval(0);
    connect(&_idleLoad, &QTimer::timeout, this, &LWBlockContentViewHistory::loadTableArray);
    _observer.observe(QKLibraryRecordsDidChangeNotification, nullptr,
        [this](const platform::Notification&) { loadTableArrayWhenIdle(); });
    _observer.observe(QKLibraryRecordsDidChangeExternallyNotification, nullptr,
        [this](const platform::Notification&) { loadTableArrayWhenIdle(); });
    _observer.observe(LWBlockViewSummaryPropertyNeedsUpdateNotification, nullptr,
        [this](const platform::Notification& notification) {
            if (notification.userInfo.value(LWBlockViewPropertyKey).toString() == QKEmailAddressesProperty)
                _restartEmailQuery = true;
        });
    const auto reportMail = [this] { loadTableArray(); };
    connect(_emailQuery.get(), &platform::MailQuery::didUpdate, this, reportMail);
    connect(_emailQuery.get(), &platform::MailQuery::didFinishGathering, this, reportMail);
    _sortDescending = LWPreferences::sharedPreferences().historyBlockSortDown();
    _sortColumnID = LWPreferences::sharedPreferences().historyBlockSortColumnIdentifier();
}

LWBlockContentViewHistory::~LWBlockContentViewHistory()
{
    _observer.stopObserving();
    _emailQuery->stop();
    // The table may outlive the block inside its block view: it must not call back.
    if (_table) {
        _table->setDataSource(nullptr);
        _table->setDelegate(nullptr);
    }
    if (isViewLoaded() && !view()->parentWidget())
        delete view();
}

void LWBlockContentViewHistory::setOtherWindowRegistrar(std::function<void(QWidget*)> registrar)
{
    historyWindowRegistrar() = std::move(registrar);
}

std::shared_ptr<QKPerson> LWBlockContentViewHistory::person() const
{
    return qkRecordCast<QKPerson>(representedObject());
}

void LWBlockContentViewHistory::setRepresentedObject(const QKRecordRef& record)
{
    Q_ASSERT_X(!record || qkRecordCast<QKPerson>(record), "LWBlockContentViewHistory", "needs a LWPerson!");
    if (record && !qkRecordCast<QKPerson>(record)) {
        platform::logError(
            QStringLiteral("%1 needs a LWPerson!").arg(QString::fromLatin1(metaObject()->className())));
        return;
    }
    if (!_restartEmailQuery && record != representedObject())
        _restartEmailQuery = true;
    LWBlockContentViewController::setRepresentedObject(record);
    loadTableArrayWhenIdle();
}

void LWBlockContentViewHistory::loadView(QWidget* view)
{
    _table = new LWHistoryTableView(this);
    _table->setDataSource(this);
    _table->setDelegate(this);
    _table->setDoubleAction([this](platform::TableView& table) { doubleClickRow(table.clickedRow()); });
    // A click on an event's or task's type cell offers its statuses.
    _table->setAction([this](platform::TableView& table) {
        const int row = table.clickedRow();
        const int column = table.clickedColumn();
        if (row < 0 || column < 0
            || table.tableColumns().value(column)->identifier() != QLatin1String("icon"))
            return;
        const QStringList titles = statusMenuTitles(row);
        if (titles.isEmpty())
            return;
        QMenu menu;
        for (int index = 0; index < titles.size(); ++index)
            menu.addAction(titles[index], this, [this, row, index] { setStatusOfRow(row, index); });
        menu.exec(QCursor::pos());
    });
    _addButton = new platform::PopUpButton(true);
    _addButton->addItemWithTitle(historyString("Add"));
    const std::pair<int, const char*> addItems[] = { { 1, "New Note" }, { 2, "New Incoming Call" },
        { 3, "New Outgoing Call" }, { 4, "New Bookmark" }, { 5, "New Web Archive" }, { 6, "New PDF" },
        { 7, "New File" }, { 8, "New Image" }, { 9, "New Movie" }, { 10, "New Sound" }, { 11, "New Task" },
        { 12, "New Event" }, { 13, "New Form" }, { 14, "Link to File\u2026" } };
    for (const auto& [tag, title] : addItems)
        _addButton->addItemWithTitle(historyString(title), tag);
    // The forms of the person's library, listed each time the submenu opens.
    auto* forms = new QMenu(view);
    _addButton->itemWithTag(13)->setMenu(forms);
    connect(forms, &QMenu::aboutToShow, this, [this, forms] {
        forms->clear();
        const QList<QKRecordRef> definitions = formDefinitions();
        if (definitions.isEmpty())
            forms->addAction(historyString("(no form definitions)"))->setEnabled(false);
        for (const QKRecordRef& definition : definitions) {
            forms->addAction(definition->valueForProperty(QStringLiteral("name")).toString(), this,
                [this, definition] { addClicked(13, definition); });
        }
    });
    _addButton->setAction([this](QAction* item) { addClicked(int(platform::menuItemTag(item))); });
    _removeButton = new QPushButton(QStringLiteral("\u2212"));
    _removeButton->setEnabled(false);
    connect(_removeButton, &QPushButton::clicked, this, [this] { removeClicked(); });
    _numberOfItemsTxt = new QLabel;
    _showTxt = new QLabel(historyString("Show:"));
    _showButton = new platform::PopUpButton;
    const char* showTitles[] = { "All", "Calls", "Incoming Calls", "Outgoing Calls", "Text Messages",
        "Incoming Text Messages", "Outgoing Text Messages", "Events and Tasks", "Events", "Tasks", "Notes",
        "File Attachments", "E-mail", "E-mail from Contact", "E-mail to Contact", "All but E-mail" };
    for (int tag = 1; tag <= 16; ++tag)
        _showButton->addItemWithTitle(historyString(showTitles[tag - 1]), tag);
    if (const auto tag = LWHistoryShowFilter::tagForMask(_showMask))
        _showButton->selectItemWithTag(*tag);
    _showButton->setAction([this](QAction* item) { showClicked(int(platform::menuItemTag(item))); });
    _columnsButton = new platform::PopUpButton(true);
    _columnsButton->addItemWithTitle(historyString("Columns"));
    for (const HistoryColumnEntry& entry : historyColumnEntries) {
        QAction* item = _columnsButton->addItemWithTitle(historyString(entry.header));
        item->setData(QString::fromLatin1(entry.identifier));
        item->setCheckable(true);
    }
    _columnsButton->setAction([this](QAction* item) { columnsClicked(item->data().toString()); });

    auto* bar = new QHBoxLayout;
    bar->addWidget(_addButton);
    bar->addWidget(_removeButton);
    bar->addStretch();
    bar->addWidget(_numberOfItemsTxt);
    bar->addStretch();
    bar->addWidget(_showTxt);
    bar->addWidget(_showButton);
    bar->addWidget(_columnsButton);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_table, 1);
    layout->addLayout(bar);
    setupTableViewColumns();
}

void LWBlockContentViewHistory::setShowMask(quint32 mask)
{
    if (mask == _showMask)
        return;
    _showMask = mask;
    if (!_showButton)
        platform::logWarning(
            QStringLiteral("Warning: _showButton not loaded yet. The status will not be set."));
    else if (const auto tag = LWHistoryShowFilter::tagForMask(mask))
        _showButton->selectItemWithTag(*tag);
    loadTableArray();
}

void LWBlockContentViewHistory::showClicked(int tag)
{
    bool restarts = false;
    const auto mask = LWHistoryShowFilter::maskForTag(tag, &restarts);
    if (!mask) {
        platform::logWarning(
            QStringLiteral("Warning: Unknown menu item in LWBCVH -showClicked: (%1 %2)")
                .arg(_showButton && _showButton->selectedItem() ? _showButton->selectedItem()->text()
                                                                : QString())
                .arg(tag));
        return;
    }
    _showMask = *mask;
    if (restarts)
        _restartEmailQuery = true;
    if (_showButton)
        _showButton->selectItemWithTag(tag);
    loadTableArray();
}

LWHistorySortContext LWBlockContentViewHistory::sortContext() const
{
    LWHistorySortContext context;
    context.descending = _sortDescending;
    if (_table && _table->highlightedTableColumn())
        context.criteria = _table->highlightedTableColumn()->identifier();
    else if (!_table)
        context.criteria = _sortColumnID;
    return context;
}

void LWBlockContentViewHistory::loadTableArrayWhenIdle()
{
    // Several requests in one pass load once.
    _idleLoad.start();
}

void LWBlockContentViewHistory::filterNotesNotOfCommunicationTypes(const QList<int>& types)
{
    const bool plain = _showMask & LWHistoryShowFilter::plainNotes;
    _tableArray.removeIf([&](const LWHistoryItem& item) {
        if (item.kind() != LWHistoryItem::Note)
            return false;
        const QVariantMap communication = static_cast<const QKNote&>(*item.record()).communication();
        if (communication.isEmpty())
            return !plain;
        return !types.contains(communication.value(QKNoteCommunicationTypeKey).toInt());
    });
}

void LWBlockContentViewHistory::loadTableArray()
{
    const auto shown = person();
    if (!shown)
        return;
    view();
    const int before = int(_tableArray.size());
    const LWHistorySortContext context = sortContext();
    _idleLoad.stop();
    _tableArray.clear();
    _otherPeopleTableArray.clear();

    QList<std::shared_ptr<QKPerson>> people = _additionalPeople;
    if (!people.contains(shown))
        people.append(shown);
    bool someoneHasAttachments = false;
    for (const auto& each : people) {
        QKLibrary* library = each->library();
        if (!library)
            continue;
        const bool other = !_additionalPeople.isEmpty() && each != _additionalPeople.first();
        const auto addRecords = [&](const QKRecordList& records) {
            for (const QKRecordRef& record : records) {
                auto item = LWHistoryItem::itemForRecord(record);
                if (!item)
                    continue;
                if (other)
                    _otherPeopleTableArray.append(*item);
                insertHistoryItemSorted(_tableArray, *item, context);
            }
        };
        if (_showMask & LWHistoryShowFilter::anyNote) {
            addRecords(library->notesLinkedToPerson(each));
            QList<int> types;
            for (const auto& [bit, type] : { std::pair { 0x1u, 1 }, { 0x2u, 2 }, { 0x4u, 3 }, { 0x8u, 4 } }) {
                if (_showMask & bit)
                    types.append(type);
            }
            filterNotesNotOfCommunicationTypes(types);
        }
        if (_showMask & LWHistoryShowFilter::events)
            addRecords(library->eventsWithPersonAsAttendee(each));
        if (_showMask & LWHistoryShowFilter::tasks)
            addRecords(library->tasksWithPersonAsAttendee(each));
        if (_showMask & LWHistoryShowFilter::fileAttachments)
            addRecords(qkFileAttachmentsOfPerson(*each));
        if (_showMask & (LWHistoryShowFilter::mailToPerson | LWHistoryShowFilter::mailFromPerson))
            emailStep(*each, context.criteria);
        if (_tableArray.isEmpty() && !someoneHasAttachments)
            someoneHasAttachments = !library->notesLinkedToPerson(each).isEmpty()
                || !library->eventsWithPersonAsAttendee(each).isEmpty()
                || !library->tasksWithPersonAsAttendee(each).isEmpty();
    }

    _table->reloadData();
    _numberOfItemsTxt->setText(numberOfItemsText());
    resizeViewWithTableViewRowsBefore(before, int(_tableArray.size()));

    // The block shows with rows; without, when the person has attachments at
    // all or (on a card showing empty blocks) when it is to show always.
    bool shownNow = !_tableArray.isEmpty() || someoneHasAttachments;
    if (!shownNow && _nonretainedCVC && !_cardHidesEmptyBlocks) {
        for (const QVariant& entry : LWPreferences::sharedPreferences().blockDefaults()) {
            const QVariantMap defaults = entry.toMap();
            if (defaults.value(QStringLiteral("ID")).toInt() == 11)
                shownNow = defaults.value(QStringLiteral("AlwaysShow")).toBool();
        }
    }
    _blockShown = shownNow;
    if (LWBlockView* block = blockView(); block && block->isHidden() == shownNow) {
        block->setHidden(!shownNow);
        block->updateGeometry();
    }
}

void LWBlockContentViewHistory::emailStep(const QKPerson& each, const QString& highlighted)
{
    if (_restartEmailQuery) {
        restartEmailQuery(each, highlighted);
        return;
    }
    const QStringList addresses = historyEmailAddresses(each);
    const LWHistorySortContext context = sortContext();
    _emailQuery->disableUpdates();
    for (qsizetype index = 0; index < _emailQuery->resultCount(); ++index) {
        auto mail = std::make_shared<LWPrefetchedMetadataItem>(*_emailQuery, index);
        mail->markForAddresses(addresses);
        insertHistoryItemSorted(_tableArray, LWHistoryItem::mailItem(std::move(mail)), context);
    }
    _emailQuery->enableUpdates();
}

void LWBlockContentViewHistory::restartEmailQuery(const QKPerson& each, const QString&)
{
    _emailQuery->stop();
    const QStringList addresses = historyEmailAddresses(each);
    _emailQuery->setAuthorAddresses(
        _showMask & LWHistoryShowFilter::mailFromPerson ? addresses : QStringList());
    _emailQuery->setRecipientAddresses(
        _showMask & LWHistoryShowFilter::mailToPerson ? addresses : QStringList());
    _emailQuery->setConfigurationPath(_mailConfigurationPath);
    _emailQuery->setNotificationBatchingInterval(5000);
    if (!addresses.isEmpty())
        _emailQuery->start();
    _restartEmailQuery = false;
}

bool LWBlockContentViewHistory::isOtherPeoplesRow(int row) const
{
    return row >= 0 && row < _tableArray.size() && _otherPeopleTableArray.contains(_tableArray[row]);
}

QString LWBlockContentViewHistory::numberOfItemsText() const
{
    return _tableArray.size() == 1 ? historyString("1 item")
                                   : historyString("%1 items").arg(_tableArray.size());
}

void LWBlockContentViewHistory::resizeViewWithTableViewRowsBefore(int before, int after)
{
    _showsScroller = after > 12;
    _table->setVerticalScrollBarPolicy(_showsScroller ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const int rows = clampedRowCount(after);
    Q_UNUSED(before);
    const int rowHeight = int(_table->rowHeight()) + 1;
    const int header
        = _table->horizontalHeader()->isHidden() ? 0 : _table->horizontalHeader()->sizeHint().height();
    _table->setFixedHeight(header + rows * rowHeight + 2 * _table->frameWidth());
    if (LWBlockView* block = blockView())
        block->updateGeometry();
}

void LWBlockContentViewHistory::setupTableViewColumns()
{
    while (!_table->tableColumns().isEmpty())
        _table->removeTableColumn(_table->tableColumns().first());
    for (const QString& identifier : LWPreferences::sharedPreferences().historyBlockColumns()) {
        const auto entry = std::find_if(std::begin(historyColumnEntries), std::end(historyColumnEntries),
            [&](const HistoryColumnEntry& each) { return identifier == QLatin1String(each.identifier); });
        if (entry == std::end(historyColumnEntries)) {
            platform::logWarning(
                QStringLiteral("Warning: Unknown table column in history block (%1)").arg(identifier));
            continue;
        }
        auto column = std::make_unique<platform::TableColumn>(identifier);
        column->setTitle(historyString(entry->header));
        column->setWidth(entry->width);
        column->setMinWidth(entry->minWidth);
        if (entry->maxWidth > 0)
            column->setMaxWidth(entry->maxWidth);
        column->setEditable(identifier == QLatin1String("icon"));
        if (identifier != QLatin1String("icon")) {
            QFont font;
            font.setPointSize(11);
            column->setFont(font);
        }
        _table->addTableColumn(std::move(column));
    }
    _table->setAutosaveName(QStringLiteral("HistoryTable"));
    _table->reloadData();
    for (QAction* item : _columnsButton->items())
        item->setChecked(
            LWPreferences::sharedPreferences().historyBlockColumns().contains(item->data().toString()));
    setupSortingIndicator();
}

void LWBlockContentViewHistory::setupSortingIndicator()
{
    _table->setHighlightedTableColumn(nullptr);
    for (platform::TableColumn* column : _table->tableColumns()) {
        if (column->identifier() == _sortColumnID) {
            _table->setIndicatorImage(_sortDescending ? QStringLiteral("NSDescendingSortIndicator")
                                                      : QStringLiteral("NSAscendingSortIndicator"),
                column);
            _table->setHighlightedTableColumn(column);
        } else {
            _table->setIndicatorImage(QString(), column);
        }
    }
    sortHistoryItems(_tableArray, sortContext());
    _table->reloadData();
}

void LWBlockContentViewHistory::columnsClicked(const QString& identifier)
{
    QStringList columns = LWPreferences::sharedPreferences().historyBlockColumns();
    if (columns.contains(identifier))
        columns.removeAll(identifier);
    else
        columns.append(identifier);
    LWPreferences::sharedPreferences().setHistoryBlockColumns(columns);
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(
        QStringLiteral("NSTableView Columns HistoryTable"));
    view();
    setupTableViewColumns();
}

int LWBlockContentViewHistory::numberOfRowsInTableView(platform::TableView*)
{
    return int(_tableArray.size());
}

QVariant LWBlockContentViewHistory::objectValue(platform::TableView*, platform::TableColumn* column, int row)
{
    if (row < 0 || row >= _tableArray.size())
        return {};
    const LWHistoryItem& item = _tableArray[row];
    const QString& key = column->identifier();
    if (item.kind() == LWHistoryItem::Mail)
        return key == QLatin1String("modified") || key == QLatin1String("created")
            ? QVariant(historyDateText(item.sortValueForKey(key), true))
            : item.sortValueForKey(key);
    if (key == QLatin1String("icon"))
        return {};
    const QVariant value = item.sortValueForKey(key);
    if (key == QLatin1String("startdate") || key == QLatin1String("enddate")) {
        bool withTime = true;
        QVariant shown = value;
        if (item.kind() == LWHistoryItem::Event) {
            const auto& event = static_cast<const QKCalendarActivity&>(*item.record());
            withTime = !event.isAllDay();
            if (event.isAllDay() && key == QLatin1String("enddate") && value.typeId() == QMetaType::QDateTime)
                shown = value.toDateTime().addSecs(-86400);
        } else if (item.kind() == LWHistoryItem::Task) {
            withTime = key == QLatin1String("enddate")
                && !static_cast<const QKDMCalendarTask&>(*item.record()).dueDateIsDateOnly();
        }
        return historyDateText(shown, withTime);
    }
    if (key == QLatin1String("modified") || key == QLatin1String("created"))
        return historyDateText(value, true);
    if (key == QLatin1String("billabletime") && value.isValid()) {
        const qint64 seconds = qint64(value.toDouble());
        return QStringLiteral("%1:%2:%3")
            .arg(seconds / 3600)
            .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    }
    return value;
}

QString LWBlockContentViewHistory::imageNameForRow(int row, bool selectedAndFocused) const
{
    if (row < 0 || row >= _tableArray.size())
        return {};
    const LWHistoryItem& item = _tableArray[row];
    switch (item.kind()) {
    case LWHistoryItem::Note: {
        const auto& note = static_cast<const QKNote&>(*item.record());
        static const char* const calls[]
            = { "IncomingCall16", "OutgoingCall16", "IncomingSMS16", "OutgoingSMS16" };
        const int type = note.communication().value(QKNoteCommunicationTypeKey).toInt();
        if (type >= 1 && type <= 4)
            return QString::fromLatin1(calls[type - 1]);
        static const char* const kinds[] = { "Note16", "Note16", "Note16", "PDF16", "Image16", "Movie16",
            "WebArchive16", "Audio16", "Bookmark16", "File16", "Form16" };
        const int kind = note.storedWindowType();
        return kind >= 0 && kind <= 10 ? QString::fromLatin1(kinds[kind]) : QString();
    }
    case LWHistoryItem::Event:
    case LWHistoryItem::Task: {
        const int status = static_cast<const QKCalendarActivity&>(*item.record()).status();
        QString name;
        if (item.kind() == LWHistoryItem::Event) {
            static const char* const events[]
                = { "Event", "EventTentative", "EventConfirmed", "EventCancelled" };
            name = QString::fromLatin1(status >= 1 && status <= 3 ? events[status] : events[0]);
        } else {
            static const char* const tasks[] = { "TaskNotCompleted", "TaskNeedsAction", "TaskInProcess",
                "TaskCompleted", "TaskCancelled" };
            name = QString::fromLatin1(status >= 1 && status <= 4 ? tasks[status] : tasks[0]);
        }
        return selectedAndFocused ? name + QStringLiteral("White") : name;
    }
    case LWHistoryItem::Mail:
        return item.mail()->userInfo() != 0 ? QStringLiteral("EmailSent16")
                                            : QStringLiteral("EmailReceived16");
    case LWHistoryItem::FileAttachment:
        return QStringLiteral("FileAttachment");
    }
    return {};
}

void LWBlockContentViewHistory::willDisplayCell(
    platform::TableView*, platform::CellDisplay& cell, platform::TableColumn* column, int row)
{
    if (column->identifier() == QLatin1String("icon")) {
        const QIcon icon = QIcon::fromTheme(imageNameForRow(row, cell.highlighted && _table->hasFocus()));
        cell.image = icon.pixmap(16, 16).toImage();
    } else if (column->identifier() == QLatin1String("title")) {
        cell.textColor = isOtherPeoplesRow(row) ? QColor(Qt::blue) : QColor(Qt::black);
    }
}

void LWBlockContentViewHistory::didClickTableColumn(platform::TableView*, platform::TableColumn* column)
{
    if (column->identifier() == _sortColumnID)
        _sortDescending = !_sortDescending;
    else
        _sortColumnID = column->identifier();
    LWPreferences::sharedPreferences().setHistoryBlockSortColumnIdentifier(_sortColumnID);
    LWPreferences::sharedPreferences().setHistoryBlockSortDown(_sortDescending);
    setupSortingIndicator();
    loadTableArray();
}

void LWBlockContentViewHistory::tableViewSelectionDidChange(platform::TableView* tableView)
{
    _removeButton->setEnabled(tableView->selectedRow() >= 0);
}

QList<QKRecordRef> LWBlockContentViewHistory::formDefinitions() const
{
    QKLibrary* library = libraryForAdding();
    if (!library || !(library->modelSupportMask() & QKNotesModelMask))
        return {};
    return library->formDefinitions();
}

QStringList LWBlockContentViewHistory::statusMenuTitles(int row) const
{
    if (row < 0 || row >= _tableArray.size())
        return {};
    if (_tableArray[row].kind() == LWHistoryItem::Event)
        return { historyString("None"), historyString("Tentative"), historyString("Confirmed"),
            historyString("Cancelled") };
    if (_tableArray[row].kind() == LWHistoryItem::Task)
        return { historyString("Not Completed"), historyString("Completed"), historyString("In Process"),
            historyString("Needs Action"), historyString("Cancelled") };
    return {};
}

int LWBlockContentViewHistory::taskStatusForMenuItem(int index)
{
    static const int statuses[] = { 0, 3, 2, 1, 4 };
    return index >= 0 && index < 5 ? statuses[index] : -1;
}

void LWBlockContentViewHistory::setStatusOfRow(int row, int itemIndex)
{
    if (row < 0 || row >= _tableArray.size())
        return;
    const LWHistoryItem& item = _tableArray[row];
    if (item.kind() != LWHistoryItem::Event && item.kind() != LWHistoryItem::Task)
        return;
    const auto activity = std::static_pointer_cast<QKCalendarActivity>(item.record());
    if (activity->calendar() && activity->calendar()->isReadOnly())
        return;
    const int status = item.kind() == LWHistoryItem::Event
        ? (itemIndex >= 0 && itemIndex <= 3 ? itemIndex : -1)
        : taskStatusForMenuItem(itemIndex);
    if (status < 0 || status == activity->status())
        return;
    if (item.kind() == LWHistoryItem::Task) {
        // Completed and cancelled tasks are stamped with today, without time.
        activity->setCompletionDate(
            status == 3 || status == 4 ? QDateTime(QDate::currentDate(), QTime(0, 0), Qt::UTC) : QDateTime());
    }
    activity->setStatus(status);
    QKLibrary* library = activity->library();
    if (!library)
        return;
    library->updateRecord(activity);
    platform::Error error;
    if (library->save(&error))
        historySyncWhenIdle(library, false);
    else
        presentError(error);
}

QKLibrary* LWBlockContentViewHistory::libraryForAdding() const
{
    if (const auto shown = person(); shown && shown->library())
        return shown->library();
    return _nonretainedCVC ? _nonretainedCVC->selectedLibrary() : nullptr;
}

void LWBlockContentViewHistory::presentError(const platform::Error& error) const
{
    auto sheet = std::make_shared<platform::Alert>(platform::Alert::alertWithError(error));
    sheet->beginSheetModalForWindow(_table ? _table->window() : nullptr, [sheet](qint64) {});
}

void LWBlockContentViewHistory::openNote(const std::shared_ptr<QKRecord>& note, bool isNew)
{
    historyRegisterWindow(
        LWNoteWindowController::noteWindowWithNote(qkRecordCast<QKNote>(note), person(), isNew));
}

void LWBlockContentViewHistory::addClicked(int tag, const QKRecordRef& formDefinition)
{
    QKLibrary* library = libraryForAdding();
    const bool activity = tag == 11 || tag == 12;
    if (library && !(library->modelSupportMask() & (activity ? QKCalendarsModelMask : QKNotesModelMask))) {
        auto refusal = std::make_shared<platform::Alert>();
        refusal->setMessageText(historyString("You cannot attach items to this contact."));
        refusal->setInformativeText(
            historyString("Certain types of contact accounts like CardDAV, iCloud, and LDAP do not support "
                          "attaching items (notes, "
                          "events, tasks, file links, etc.) to contacts. It is therefore not possible for "
                          "Daymora or any other "
                          "product to save attachments to contacts belonging to these types of accounts."));
        refusal->beginSheetModalForWindow(_table ? _table->window() : nullptr, [refusal](qint64) {});
        return;
    }
    if (_nonretainedCVC)
        _nonretainedCVC->forceSelectedUserToBeSaved();
    auto note = std::make_shared<QKNote>();
    if (library && library->isConnected() && library->unfiledFolder())
        library->unfiledFolder()->applyDefaultsToNote(*note);
    if (formDefinition) {
        note->setWindowType(10);
        note->setFormDefinition(formDefinition);
        openNote(note, true);
        return;
    }
    static const int kinds[] = { -1, -1, -1, 8, 6, 3, 9, 4, 5, 7 };
    switch (tag) {
    case 1:
        openNote(note, true);
        break;
    case 2:
    case 3:
        note->setCommunication({ { QKNoteCommunicationTypeKey, tag - 1 } });
        openNote(note, true);
        break;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
        note->setWindowType(kinds[tag - 1]);
        openNote(note, true);
        break;
    case 11: {
        auto task = std::make_shared<QKDMCalendarTask>();
        historyRegisterWindow(LWActivityWindowController::activityWindowWithRecord(
            task, person(), true, QRect(), _table ? _table->window() : nullptr));
        break;
    }
    case 12: {
        auto event = std::make_shared<QKDMCalendarEvent>();
        historyRegisterWindow(LWActivityWindowController::activityWindowWithRecord(
            event, person(), true, QRect(), _table ? _table->window() : nullptr));
        break;
    }
    default:
        break;
    }
}

void LWBlockContentViewHistory::removeClicked()
{
    const int row = _table ? _table->selectedRow() : -1;
    const auto shown = person();
    if (row < 0 || row >= _tableArray.size() || !shown)
        return;
    const LWHistoryItem item = _tableArray[row];
    QKLibrary* library = item.record() ? item.record()->library() : nullptr;
    if (!library)
        return;
    platform::Error error;
    if (item.kind() == LWHistoryItem::Note) {
        const auto note = qkRecordCast<QKNote>(item.record());
        platform::Alert alert;
        const bool shared = note->linkedPeople().size() > 1;
        if (shared) {
            alert.setMessageText(
                historyFilled("Are you sure you want to detach \u201C%@\u201D from \u201C%@\u201D?",
                    { note->title(), shown->fullName() }));
            alert.setInformativeText(
                historyFilled("\u201C%@\u201D is attached to other contacts as well, so it can only "
                              "be detached instead of being deleted. This operation cannot be undone.",
                    { note->title() }));
            alert.addButtonWithTitle(historyString("Detach Note"));
            alert.addButtonWithTitle(historyString("Cancel"));
        } else {
            alert.setMessageText(historyFilled("Would you like to detach \u201C%@\u201D from \u201C%@\u201D "
                                               "or would you like to permanently delete it?",
                { note->title(), shown->fullName() }));
            alert.setInformativeText(
                historyFilled("\u201C%@\u201D is not attached to any other contacts, so it can be "
                              "detached or deleted. This operation cannot be undone.",
                    { note->title() }));
            alert.addButtonWithTitle(historyString("Detach Note"));
            alert.addButtonWithTitle(historyString("Cancel"));
            alert.addButtonWithTitle(historyString("Delete Note"));
        }
        const qint64 answer = alert.runModal();
        if (answer == platform::AlertThirdButtonReturn) {
            library->removeRecord(note);
            if (!library->save(&error))
                presentError(error);
            historySyncWhenIdle(library, true);
            return;
        }
        if (answer != platform::AlertFirstButtonReturn)
            return;
        note->unlinkFromPerson(shown);
        library->updateRecord(note);
        library->updateRecord(shown);
        if (!library->save(&error))
            presentError(error);
        else
            historySyncWhenIdle(library, true);
        loadTableArray();
        return;
    }
    if (item.kind() == LWHistoryItem::Event || item.kind() == LWHistoryItem::Task) {
        const auto activity = std::static_pointer_cast<QKCalendarActivity>(item.record());
        const QString kind = historyString(item.kind() == LWHistoryItem::Event ? "Event" : "Task");
        platform::Alert alert;
        const QKRecordList attendees = activity->attendees();
        if (attendees.size() > 1) {
            alert.setMessageText(
                historyFilled("Are you sure you want to detach \u201C%@\u201D from \u201C%@\u201D?",
                    { activity->summary(), shown->fullName() }));
            alert.setInformativeText(
                historyFilled("\u201C%@\u201D is attached to other contacts as well, so it can only "
                              "be detached instead of being deleted. This operation cannot be undone.",
                    { activity->summary() }));
            alert.addButtonWithTitle(historyFilled("Detach %@", { kind }));
            alert.addButtonWithTitle(historyString("Cancel"));
        } else {
            alert.setMessageText(historyFilled("Would you like to detach \u201C%@\u201D from \u201C%@\u201D "
                                               "or would you like to permanently delete it?",
                { activity->summary(), shown->fullName() }));
            alert.setInformativeText(
                historyFilled("\u201C%@\u201D is not attached to any other contacts, so it can be "
                              "detached or deleted. This operation cannot be undone.",
                    { activity->summary() }));
            alert.addButtonWithTitle(historyFilled("Detach %@", { kind }));
            alert.addButtonWithTitle(historyString("Cancel"));
            alert.addButtonWithTitle(historyFilled("Delete %@", { kind }));
        }
        const qint64 answer = alert.runModal();
        if (answer == platform::AlertFirstButtonReturn) {
            QKRecordRef mine;
            for (const QKRecordRef& attendee : attendees) {
                const auto person = qkRecordCast<QKCalendarAttendee>(attendee);
                if (person && person->localRecord() == shown)
                    mine = attendee;
            }
            if (!mine)
                return;
            activity->removeChild(mine);
            library->removeRecord(mine);
            library->updateRecord(activity);
        } else if (answer == platform::AlertThirdButtonReturn) {
            library->removeRecord(activity);
        } else {
            return;
        }
        if (!library->save(&error)) {
            presentError(error);
            return;
        }
        historySyncWhenIdle(library, false);
        loadTableArray();
        return;
    }
    if (item.kind() == LWHistoryItem::FileAttachment) {
        shown->removeChild(item.record());
        library->removeRecord(item.record());
        library->updateRecord(shown);
        // A failed save is reported: the attachment would come back otherwise.
        if (!library->save(&error))
            presentError(error);
        loadTableArray();
    }
}

void LWBlockContentViewHistory::doubleClickRow(int row)
{
    if (row < 0 || row >= _tableArray.size())
        return;
    const LWHistoryItem& item = _tableArray[row];
    switch (item.kind()) {
    case LWHistoryItem::Note:
        openNote(item.record(), false);
        break;
    case LWHistoryItem::Event:
    case LWHistoryItem::Task: {
        const QRect rowRect = _table->visualRect(_table->model()->index(row, 0));
        const QRect onScreen(_table->viewport()->mapToGlobal(rowRect.topLeft()), rowRect.size());
        historyRegisterWindow(LWActivityWindowController::activityWindowWithRecord(
            item.record(), person(), false, onScreen, _table->window()));
        break;
    }
    case LWHistoryItem::Mail: {
        const QString path = item.mail()->valueForAttribute(LWMailPathAttribute).toString();
        if (!path.isEmpty() && QFileInfo::exists(path))
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        break;
    }
    case LWHistoryItem::FileAttachment: {
        const auto file = std::static_pointer_cast<QKPersonFileAttachment>(item.record());
        if (!file->fileExists())
            break;
        const QFileInfo info(file->path());
        QDesktopServices::openUrl(
            QUrl::fromLocalFile(info.isDir() ? info.absoluteFilePath() : info.absoluteFilePath()));
        break;
    }
    }
}

Qt::DropAction LWBlockContentViewHistory::validateDrop(
    const QMimeData* data, bool fromThisTable, bool optionDown) const
{
    if (!data || fromThisTable)
        return Qt::IgnoreAction;
    if (data->hasFormat(platform::mimeTypeForPasteboardType(QKDMCalendarEventPboardType))
        || data->hasFormat(platform::mimeTypeForPasteboardType(QKDMCalendarTaskPboardType)))
        return Qt::LinkAction;
    if (data->hasFormat(platform::mimeTypeForPasteboardType(QStringLiteral("QKNotesPboardType"))))
        return Qt::IgnoreAction;
    if (!data->hasUrls())
        return Qt::IgnoreAction;
    return optionDown ? Qt::LinkAction : Qt::CopyAction;
}

bool LWBlockContentViewHistory::acceptDrop(const QMimeData* data, bool optionDown)
{
    const auto shown = person();
    if (!data || !shown || !shown->library())
        return false;
    QKLibrary* library = shown->library();
    if (data->hasUrls()) {
        int added = 0;
        for (const QUrl& url : data->urls()) {
            if (!url.isLocalFile())
                continue;
            const QString path = url.toLocalFile();
            auto note = std::make_shared<QKNote>();
            note->setWindowType(9);
            note->setTitle(QFileInfo(path).fileName());
            note->setSearchableContents(QFileInfo(path).fileName());
            note->setURL(QKNoteFileAddress::URLForFilename(path, optionDown));
            if (!optionDown) {
                if (const auto data = platform::readRegularFile(path, QKBrowserView::maximumFileSize))
                    note->setContents(*data);
            }
            const auto folder = library->unfiledFolder();
            library->addRecord(note);
            if (folder) {
                folder->addNote(note);
                library->updateRecord(folder);
            }
            note->linkToPerson(shown);
            library->updateRecord(shown);
            platform::Error error;
            if (!library->save(&error)) {
                library->removeRecord(note);
                presentError(error);
                continue;
            }
            ++added;
        }
        if (added == 0)
            return false;
        historySyncWhenIdle(library, true);
        if (!(_showMask & LWHistoryShowFilter::fileAttachments))
            showClicked(1);
        return true;
    }
    for (const QString& type : { QKDMCalendarEventPboardType, QKDMCalendarTaskPboardType }) {
        const QString mime = platform::mimeTypeForPasteboardType(type);
        if (!data->hasFormat(mime))
            continue;
        // The pasteboard carries the records' values: each is found again by its iCalendar UID.
        QList<QKLibrary*> changed;
        for (const QKRecordRef& dragged : qkRecordsWithPasteboardData(data->data(mime))) {
            const QString uid = dragged->valueForProperty(QKDMCalendarVCalUIDProperty).toString();
            const auto activity = qkRecordCast<QKCalendarActivity>(
                uid.isEmpty() ? nullptr : library->calendarActivityWithVCalUID(uid));
            if (!activity)
                continue;
            auto attendee = std::make_shared<QKCalendarAttendee>();
            attendee->setLocalRecord(shown);
            library->addRecord(attendee);
            activity->addAttendee(attendee);
            library->updateRecord(activity);
            if (!changed.contains(library))
                changed.append(library);
        }
        for (QKLibrary* each : changed) {
            platform::Error error;
            if (!each->save(&error))
                presentError(error);
        }
        historySyncWhenIdle(library, true);
        return true;
    }
    return false;
}
