// The Phone preference pane.
#include "Organizer/Source/shell/LWPhonePreferencePane.h"

#include "Organizer/Source/shell/LWPhoneFormatTableModel.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The one source of the "Custom" title. phoneFormatChanged() recognizes the item by comparing its
// text with this, so the item must be added under the same string.
QString customFormatTitle()
{
    return platform::localizedString(QStringLiteral("Custom"), {});
}

// Replaces each # with a random digit from 0 to 9 and keeps other characters, so "(###) ##" may
// become "(407) 31". Two calls give different digits, which is why objectValue() caches the result
// per row.
QString sampleForPhoneFormat(const QString& format)
{
    QString sample;
    for (const QChar c : format)
        sample.append(c == QLatin1Char('#') ? QChar(u'0' + QRandomGenerator::global()->bounded(10)) : c);
    return sample;
}

} // namespace

// The observer is registered before the view is built, so a country change can arrive while the
// widgets and the model are still null. mainViewDidLoad() and reloadTable() check for that.
LWPhonePreferencePane::LWPhonePreferencePane(QWidget* parent)
    : QKPreferencePane(parent)
{
    platform::NotificationCenter::defaultCenter().addObserver(this, LWDefaultAddressFormatChangedNotification,
        nullptr, [this](const auto&) { defaultAddressFormatChanged(); });
}

LWPhonePreferencePane::~LWPhonePreferencePane()
{
    // The registered callback captures this, so it must be gone before the pane is.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

// Creates and wires the widgets but leaves them empty; mainViewDidLoad() fills them from the
// preferences.
void LWPhonePreferencePane::buildMainView()
{
    auto* layout = new QVBoxLayout(this);
    _useFormatterCbx
        = new QCheckBox(platform::localizedString(QStringLiteral("Format phone numbers"), {}), this);
    // clicked, unlike toggled, isn't emitted by setChecked(), so loading the stored state doesn't
    // write it back.
    connect(_useFormatterCbx, &QCheckBox::clicked, this, [this] { useFormattingClicked(); });
    _formats = new QComboBox(this);
    // activated is emitted for the user's choice only. The setCurrentIndex() calls in this class
    // therefore don't run phoneFormatChanged().
    connect(_formats, &QComboBox::activated, this, [this](int index) { phoneFormatChanged(index); });
    _formatTV = new QTableView(this);
    _model = new LWPhoneFormatTableModel(this);
    _formatTV->setModel(_model);
    _formatTV->setSelectionMode(QAbstractItemView::SingleSelection);
    // removeFormat() relies on this: selectedRows() reports only rows that are selected across
    // their full width.
    _formatTV->setSelectionBehavior(QAbstractItemView::SelectRows);
    _formatTV->setDragDropMode(QAbstractItemView::DragDrop);
    _formatTV->setDragDropOverwriteMode(false);
    _formatTV->setDropIndicatorShown(true);
    _formatTV->verticalHeader()->hide();
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("+"), this);
    auto* remove = new QPushButton(QStringLiteral("-"), this);
    connect(add, &QPushButton::clicked, this, [this] { addFormat(); });
    connect(remove, &QPushButton::clicked, this, [this] { removeFormat(); });
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    layout->addWidget(_useFormatterCbx);
    layout->addWidget(_formats);
    layout->addWidget(_formatTV);
    layout->addLayout(buttons);
}

// Runs more than once, so it rebuilds the pop-up from scratch. Set items come first and in the
// order of the sets, because phoneFormatChanged() uses the item index as the set index.
void LWPhonePreferencePane::mainViewDidLoad()
{
    if (!isLoaded())
        return;
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    // 1.-2.
    const bool custom = preferences.usingCustomFormat();
    _useFormatterCbx->setChecked(preferences.phoneFormattingEnabled());
    // 3.-4. One item per default set, titled with its first format.
    _formats->clear();
    const QList<QStringList> sets = preferences.defaultPhoneFormatsForCountryFormat();
    for (const QStringList& set : sets)
        _formats->addItem(set.value(0));
    // 5.
    const QStringList stored = preferences.phoneFormats();
    if (!sets.isEmpty()) {
        // The separator takes up an index of its own: with two sets it is item 2 and "Custom" is
        // item 3.
        _formats->insertSeparator(_formats->count());
        if (!custom && !stored.isEmpty()) {
            // Only the first stored format is compared, as it is the item's title. Without a match
            // the pop-up stays on its first item.
            const int index = _formats->findText(stored.first(), Qt::MatchExactly);
            if (index >= 0)
                _formats->setCurrentIndex(index);
        }
    }
    // 6.
    _formats->addItem(customFormatTitle());
    if (custom)
        _formats->setCurrentIndex(customItemIndex());
    reloadTable();
}

// Holds only once "Custom" has been added, and as long as it stays the last item.
int LWPhonePreferencePane::customItemIndex() const
{
    return _formats->count() - 1;
}

void LWPhonePreferencePane::reloadTable()
{
    if (_model)
        _model->reload();
}

void LWPhonePreferencePane::useFormattingClicked()
{
    LWPreferences::sharedPreferences().setPhoneFormattingEnabled(
        _useFormatterCbx->checkState() == Qt::Checked);
}

void LWPhonePreferencePane::phoneFormatChanged(int index)
{
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    // Choosing "Custom" keeps the current list as the starting point, so the cached samples stay
    // valid too.
    if (_formats->itemText(index) == customFormatTitle()) {
        preferences.setUsingCustomFormat(true);
    } else {
        const QList<QStringList> sets = preferences.defaultPhoneFormatsForCountryFormat();
        // Rejects the separator, whose index equals sets.size(), and the -1 of no item.
        if (index < 0 || index >= sets.size())
            return;
        // Samples are cached by row number, and the rows are about to hold other formats.
        _samples.clear();
        preferences.setUsingCustomFormat(false);
        preferences.setPhoneFormats(sets.at(index));
    }
    reloadTable();
}

void LWPhonePreferencePane::nowUsingCustomFormat()
{
    LWPreferences::sharedPreferences().setUsingCustomFormat(true);
    if (_formats)
        _formats->setCurrentIndex(customItemIndex());
}

void LWPhonePreferencePane::addFormat()
{
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    QStringList formats = preferences.phoneFormats();
    formats.append(QString());
    nowUsingCustomFormat();
    preferences.setPhoneFormats(formats);
    reloadTable();
    // The reload comes first because its reset would drop the selection and the editor. With three
    // formats before, the new one is row 3; column 1 is the editable format column.
    const QModelIndex added = _model->index(int(formats.size()) - 1, 1);
    _formatTV->selectRow(added.row());
    _formatTV->edit(added);
}

void LWPhonePreferencePane::removeFormat()
{
    const QModelIndexList selected = _formatTV->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    QStringList formats = preferences.phoneFormats();
    formats.removeAt(selected.first().row());
    // The rows below the removed one move up by one, so their cached samples would belong to the
    // wrong formats.
    _samples.clear();
    nowUsingCustomFormat();
    preferences.setPhoneFormats(formats);
    reloadTable();
}

void LWPhonePreferencePane::defaultAddressFormatChanged()
{
    mainViewDidLoad();
    // The new country brings a new list, so the samples are dropped and the table is reloaded once
    // more to draw fresh ones.
    _samples.clear();
    reloadTable();
}

int LWPhonePreferencePane::numberOfRows() const
{
    return int(LWPreferences::sharedPreferences().phoneFormats().size());
}

// Reads the stored list on each call, so it follows a change at once. An unknown column or a row
// out of range gives a null value; the "index" column counts from 1.
QString LWPhonePreferencePane::objectValue(const QString& column, int row)
{
    const QStringList formats = LWPreferences::sharedPreferences().phoneFormats();
    if (row < 0 || row >= formats.size())
        return {};
    if (column == QLatin1String("index"))
        return QString::number(row + 1);
    if (column == QLatin1String("format"))
        return formats.at(row);
    if (column != QLatin1String("sample"))
        return {};
    auto cached = _samples.constFind(row);
    if (cached != _samples.constEnd())
        return *cached;
    const QString sample = sampleForPhoneFormat(formats.at(row));
    _samples.insert(row, sample);
    return sample;
}

void LWPhonePreferencePane::setObjectValue(const QString& value, const QString& column, int row)
{
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    QStringList formats = preferences.phoneFormats();
    if (column != QLatin1String("format") || row < 0 || row >= formats.size())
        return;
    formats[row] = value;
    preferences.setPhoneFormats(formats);
    nowUsingCustomFormat();
    // Only this row's text changed, so the other rows keep the samples already on screen.
    _samples.remove(row);
}

QString LWPhonePreferencePane::formatForDraggedRows(const QList<int>& rows) const
{
    // value() returns a null string if the row no longer exists.
    return rows.isEmpty() ? QString() : LWPreferences::sharedPreferences().phoneFormats().value(rows.first());
}

bool LWPhonePreferencePane::validateDrop(bool onRow, bool isString)
{
    return !onRow && isString;
}

void LWPhonePreferencePane::acceptDrop(const QString& format, int row)
{
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    QStringList formats = preferences.phoneFormats();
    // The list's size is a valid target here and means after the last row.
    row = std::clamp(row, 0, int(formats.size()));
    const qsizetype existing = formats.indexOf(format);
    if (existing >= 0) {
        // move() needs the index of an existing item, so a drop past the end becomes the last
        // index: with A, B, C, dropping A at row 3 moves it to index 2 and gives B, C, A.
        formats.move(existing, std::min<qsizetype>(row, formats.size() - 1));
    } else {
        formats.insert(row, format);
    }
    preferences.setPhoneFormats(formats);
    nowUsingCustomFormat();
    _samples.clear();
    reloadTable();
}
