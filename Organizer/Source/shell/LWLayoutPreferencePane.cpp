// The contact card layout pane.
#include "Organizer/Source/shell/LWLayoutPreferencePane.h"

#include "Organizer/Source/shell/LWPreferences.h"

#include "frameworks/QKDataModelGUI/LWAddressBookResourceRepository.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewChat.h"
#include "frameworks/QKDataModelGUI/LWBlockLabels.h"
#include "frameworks/QKDataModelGUI/LWTheme.h"

#include "platform/appkit/PopUpButton.h"
#include "platform/appkit/Stepper.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragMoveEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

// Edits the layout settings of contact cards, with LWPreferences as the only store: the tables are
// filled from blockDefaults() and hold no data of their own. That value is a list of maps, one for
// each block, with its ID, an AlwaysShow flag and a LabelTemplate list of default fields. One
// table shows the blocks, the other the fields of the selected block. An edit copies the list,
// changes an entry and stores the whole list again. buildMainView has to run before
// mainViewDidLoad, which fills the controls without checking them.
const QString LWLayoutBlockPboardType = QStringLiteral("LWLayoutBlockPboardType");
const QString LWLayoutLabelPboardType = QStringLiteral("LWLayoutLabelPboardType");

namespace {

const QString lwLayoutIDKey = QStringLiteral("ID");
const QString lwLayoutAlwaysShowKey = QStringLiteral("AlwaysShow");
const QString lwLayoutTemplateKey = QStringLiteral("LabelTemplate");
const QString lwLayoutNameColumn = QStringLiteral("Name");
// Has to be the same string as lwLayoutAlwaysShowKey: setObjectValue stores the flag under the
// column's name, and objectValue reads it under the key.
const QString lwLayoutAlwaysShowColumn = QStringLiteral("AlwaysShow");
const QString lwLayoutFieldsColumn = QStringLiteral("defaultFields");
const QString lwLayoutServiceColumn = QStringLiteral("imService");
// Marks the "Custom…" item. Offered labels hold a string as their data instead, and labelChanged
// and addLabelPanelDidEnd tell the two apart by that type.
const qint64 lwLayoutCustomTag = 1;

QString lwLayoutString(const QString& key)
{
    return platform::localizedString(key, {});
}

// The pane's MIME form of a private pasteboard type.
QString lwLayoutMimeType(const QString& pasteboardType)
{
    return QStringLiteral("application/x-") + pasteboardType;
}

// Columns are known by the identifier kept in the header's user data, since the visible title is
// translated. A column without a header item gives an empty string.
QString lwLayoutColumnID(const QTableWidget* table, int column)
{
    const QTableWidgetItem* header = table->horizontalHeaderItem(column);
    return header ? header->data(Qt::UserRole).toString() : QString();
}

// Titles are translated here, so callers pass the untranslated keys. The tag is the number that
// ends up in the preferences or is looked up from them.
void lwFillTaggedPopUp(platform::PopUpButton* popUp, const QList<std::pair<QString, qint64>>& items)
{
    for (const auto& [title, tag] : items)
        popUp->addItemWithTitle(lwLayoutString(title), tag);
}

} // namespace

// The table only passes drag and drop on to the pane, which knows the stored lists. The pane is
// held as a plain pointer and must be there as long as the table is used.
LWLayoutTableView::LWLayoutTableView(LWLayoutPreferencePane* pane, QString pasteboardType, QWidget* parent)
    : QTableWidget(parent)
    , _pane(pane)
    , _type(std::move(pasteboardType))
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(true);
    // Without overwriting, a drop goes between rows, which is the kind of position acceptDrop
    // inserts at.
    setDragDropOverwriteMode(false);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
}

// A selected row brings one item for each of its cells, so the set reduces them to rows. It has no
// order of its own, hence the sort: cells from rows 2, 2, 0 and 0 become the rows 0 and 2.
QMimeData* LWLayoutTableView::mimeData(const QList<QTableWidgetItem*>& items) const
{
    QSet<int> rowSet;
    for (const QTableWidgetItem* item : items)
        rowSet.insert(item->row());
    QList<int> rows(rowSet.begin(), rowSet.end());
    std::sort(rows.begin(), rows.end());
    return _pane->writeRows(this, rows);
}

// The column is ignored because rows move whole. In a table of three rows a drop below the last
// one arrives as -1 and is passed on as 3, the end of the list.
bool LWLayoutTableView::dropMimeData(int row, int, const QMimeData* data, Qt::DropAction)
{
    // Qt gives -1 for a drop below the last row.
    return _pane->acceptDrop(this, data, row < 0 ? rowCount() : row);
}

void LWLayoutTableView::dragMoveEvent(QDragMoveEvent* event)
{
    // The base class goes first because it works out the drop indicator's position, which the test
    // below reads. The pane can then only take back what the base class accepted.
    QTableWidget::dragMoveEvent(event);
    if (!_pane->validateDrop(this, event->mimeData(), dropIndicatorPosition() == QAbstractItemView::OnItem))
        event->ignore();
}

LWLayoutPreferencePane::LWLayoutPreferencePane(QWidget* parent)
    : QKPreferencePane(parent)
{
}

LWLayoutPreferencePane::~LWLayoutPreferencePane() = default;

// Creates the controls and connects them, but leaves their values to mainViewDidLoad.
void LWLayoutPreferencePane::buildMainView()
{
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    _defaultContactNameTemplatePop = new platform::PopUpButton(false, this);
    lwFillTaggedPopUp(_defaultContactNameTemplatePop,
        { { QStringLiteral("First Last"), 0 }, { QStringLiteral("Title First Middle Last Suffix"), 1 },
            { QStringLiteral("Full Name with Nickname and Phonetic Names"), 2 } });
    form->addRow(lwLayoutString(QStringLiteral("Contact name:")), _defaultContactNameTemplatePop);
    _defaultOrganizationNameTemplatePop = new platform::PopUpButton(false, this);
    lwFillTaggedPopUp(_defaultOrganizationNameTemplatePop,
        { { QStringLiteral("Organization"), 0 }, { QStringLiteral("Organization and Contact Name"), 1 } });
    form->addRow(lwLayoutString(QStringLiteral("Organization name:")), _defaultOrganizationNameTemplatePop);
    _defaultHeightOfNotesBlockPop = new platform::PopUpButton(false, this);
    // Here the tag is the number of lines itself, not a position in the menu.
    lwFillTaggedPopUp(_defaultHeightOfNotesBlockPop,
        { { QStringLiteral("3 lines"), 3 }, { QStringLiteral("5 lines"), 5 },
            { QStringLiteral("10 lines"), 10 }, { QStringLiteral("20 lines"), 20 } });
    form->addRow(lwLayoutString(QStringLiteral("Notes height:")), _defaultHeightOfNotesBlockPop);
    _defaultAddressFormatPopUp = new platform::PopUpButton(false, this);
    form->addRow(lwLayoutString(QStringLiteral("Address format:")), _defaultAddressFormatPopUp);
    _placePostalCodeFirstCbx = new QCheckBox(lwLayoutString(QStringLiteral("Place postal code first")), this);
    form->addRow(QString(), _placePostalCodeFirstCbx);
    _useSummaryViewCbx = new QCheckBox(lwLayoutString(QStringLiteral("Show summary")), this);
    _summaryViewToUsePop = new platform::PopUpButton(false, this);
    // The tags have to match the positions: summaryViewChanged stores an index, and
    // mainViewDidLoad looks the same number up as a tag.
    lwFillTaggedPopUp(_summaryViewToUsePop,
        { { QStringLiteral("Two Lines"), 0 }, { QStringLiteral("Three Lines"), 1 },
            { QStringLiteral("Four Lines"), 2 }, { QStringLiteral("Four Lines and Picture"), 3 } });
    auto* summaryRow = new QHBoxLayout;
    summaryRow->addWidget(_useSummaryViewCbx);
    summaryRow->addWidget(_summaryViewToUsePop);
    form->addRow(QString(), summaryRow);
    _contactViewThemePop = new platform::PopUpButton(false, this);
    form->addRow(lwLayoutString(QStringLiteral("Card theme:")), _contactViewThemePop);
    auto* columnsRow = new QHBoxLayout;
    _minColumnsTxt = new QLineEdit(this);
    _minColumnsStp = new platform::Stepper(this);
    _maxColumnsTxt = new QLineEdit(this);
    _maxColumnsStp = new platform::Stepper(this);
    // The steppers' range of 1 to 15 is also written out in columnRule for typed numbers, so the
    // two have to change together.
    for (platform::Stepper* stepper : { _minColumnsStp, _maxColumnsStp }) {
        stepper->setMinValue(1);
        stepper->setMaxValue(15);
    }
    columnsRow->addWidget(_minColumnsTxt);
    columnsRow->addWidget(_minColumnsStp);
    columnsRow->addWidget(new QLabel(lwLayoutString(QStringLiteral("to")), this));
    columnsRow->addWidget(_maxColumnsTxt);
    columnsRow->addWidget(_maxColumnsStp);
    form->addRow(lwLayoutString(QStringLiteral("Columns:")), columnsRow);

    _blocksTableView = new LWLayoutTableView(this, LWLayoutBlockPboardType, this);
    _blocksTableView->setColumnCount(2);
    _initialFieldsLbl = new QLabel(lwLayoutString(QStringLiteral("Default fields:")), this);
    _initialLabelsTableView = new LWLayoutTableView(this, LWLayoutLabelPboardType, this);
    _initialLabelsTableView->setColumnCount(2);
    // The table stands in for its own scroll area, so hiding this pointer's widget hides the
    // table.
    _initialLabelsScroll = _initialLabelsTableView;
    const QList<std::pair<LWLayoutTableView*, QStringList>> columns
        = { { _blocksTableView, { lwLayoutNameColumn, lwLayoutAlwaysShowColumn } },
              { _initialLabelsTableView, { lwLayoutFieldsColumn, lwLayoutServiceColumn } } };
    for (const auto& [table, ids] : columns) {
        for (int column = 0; column < ids.size(); ++column) {
            auto* header = new QTableWidgetItem(lwLayoutString(ids[column]));
            // The untranslated identifier travels with the header so that lwLayoutColumnID can
            // recognise the column in any language.
            header->setData(Qt::UserRole, ids[column]);
            table->setHorizontalHeaderItem(column, header);
        }
    }
    _addNewLabelCmd = new QPushButton(QStringLiteral("+"), this);
    _deleteLabelCmd = new QPushButton(QStringLiteral("\u2212"), this);
    _alwaysShowCmd = new QCheckBox(lwLayoutString(QStringLiteral("Always show default fields")), this);
    auto* tables = new QHBoxLayout;
    tables->addWidget(_blocksTableView);
    auto* fields = new QVBoxLayout;
    fields->addWidget(_initialFieldsLbl);
    fields->addWidget(_initialLabelsTableView);
    auto* fieldButtons = new QHBoxLayout;
    fieldButtons->addWidget(_addNewLabelCmd);
    fieldButtons->addWidget(_deleteLabelCmd);
    fieldButtons->addStretch(1);
    fields->addLayout(fieldButtons);
    tables->addLayout(fields);
    layout->addLayout(tables, 1);
    layout->addWidget(_alwaysShowCmd);

    _addNewLabelPanel = new QDialog(this);
    _addNewLabelPanel->setWindowModality(Qt::ApplicationModal);
    auto* panelLayout = new QVBoxLayout(_addNewLabelPanel);
    _labelDescriptionTxt = new QLabel(_addNewLabelPanel);
    _labelDescriptionTxt->setWordWrap(true);
    _labelPopUp = new platform::PopUpButton(false, _addNewLabelPanel);
    auto* panelButtons
        = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, _addNewLabelPanel);
    panelLayout->addWidget(_labelDescriptionTxt);
    panelLayout->addWidget(_labelPopUp);
    panelLayout->addWidget(panelButtons);
    // The codes 1 and 0 are what the two DidEnd methods receive through runPanel; they act on 1
    // only.
    connect(
        panelButtons, &QDialogButtonBox::accepted, _addNewLabelPanel, [this] { _addNewLabelPanel->done(1); });
    connect(
        panelButtons, &QDialogButtonBox::rejected, _addNewLabelPanel, [this] { _addNewLabelPanel->done(0); });

    _customLabelPanel = new QDialog(_addNewLabelPanel);
    _customLabelPanel->setWindowModality(Qt::WindowModal);
    auto* customLayout = new QVBoxLayout(_customLabelPanel);
    _customLabelTxt = new QLineEdit(_customLabelPanel);
    auto* customButtons
        = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, _customLabelPanel);
    customLayout->addWidget(_customLabelTxt);
    customLayout->addWidget(customButtons);
    connect(customButtons, &QDialogButtonBox::accepted, _customLabelPanel,
        [this] { _customLabelPanel->done(1); });
    connect(customButtons, &QDialogButtonBox::rejected, _customLabelPanel,
        [this] { _customLabelPanel->done(0); });

    _defaultContactNameTemplatePop->setAction([this](QAction*) { defaultContactNameTemplateChanged(); });
    _defaultOrganizationNameTemplatePop->setAction(
        [this](QAction*) { defaultOrganizationNameTemplateChanged(); });
    _defaultHeightOfNotesBlockPop->setAction([this](QAction*) { defaultNotesBlockSizeChanged(); });
    _summaryViewToUsePop->setAction([this](QAction*) { summaryViewChanged(); });
    _contactViewThemePop->setAction([this](QAction*) { contactViewThemeChanged(); });
    // setChecked does not send clicked, so filling the boxes in mainViewDidLoad stores nothing.
    connect(_placePostalCodeFirstCbx, &QCheckBox::clicked, this, [this] { alwaysShowPostalCodeClicked(); });
    connect(_useSummaryViewCbx, &QCheckBox::clicked, this, [this] { useSummaryViewClicked(); });
    connect(_alwaysShowCmd, &QCheckBox::clicked, this, [this] { alwaysShowClicked(); });
    _minColumnsStp->setAction([this](platform::Stepper&) { minColumnsStepperClicked(); });
    _maxColumnsStp->setAction([this](platform::Stepper&) { maxColumnsStepperClicked(); });
    // textEdited is sent for typing but not for setText, so columnRule can rewrite the field
    // without being called again.
    connect(_minColumnsTxt, &QLineEdit::textEdited, this, [this] { controlTextDidChange(_minColumnsTxt); });
    connect(_maxColumnsTxt, &QLineEdit::textEdited, this, [this] { controlTextDidChange(_maxColumnsTxt); });
    connect(_addNewLabelCmd, &QPushButton::clicked, this, [this] { addLabelClicked(); });
    connect(_deleteLabelCmd, &QPushButton::clicked, this, [this] { deleteLabelClicked(); });
    connect(_blocksTableView, &QTableWidget::itemSelectionChanged, this,
        [this] { tableViewSelectionDidChange(_blocksTableView); });
    connect(_initialLabelsTableView, &QTableWidget::itemSelectionChanged, this,
        [this] { tableViewSelectionDidChange(_initialLabelsTableView); });
    // itemChanged is also sent for changes made by code. The _reloading test keeps reloadTable's
    // filling from being written back as if the user had ticked a box.
    connect(_blocksTableView, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!_reloading && lwLayoutColumnID(_blocksTableView, item->column()) == lwLayoutAlwaysShowColumn)
            setObjectValue(
                _blocksTableView, item->checkState() == Qt::Checked, lwLayoutAlwaysShowColumn, item->row());
    });
}

void LWLayoutPreferencePane::mainViewDidLoad()
{
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    // 1-2: the theme folders and the stored theme; the country menu.
    const QStringList themeFolders = LWTheme::pathsToThemesFolders();
    const QString themeName = preferences.themeName();
    // The menu belongs to this method and is deleted at its end, so step 10 copies the text and
    // data of its items into the pop-up.
    std::unique_ptr<QMenu> countries(LWAddressBookResourceRepository::sharedRepository().countryFormatMenu());
    // 3
    _defaultContactNameTemplatePop->selectItemWithTag(preferences.defaultContactTemplateForNameBlock());
    _defaultOrganizationNameTemplatePop->selectItemWithTag(
        preferences.defaultOrganizationTemplateForNameBlock());
    _defaultHeightOfNotesBlockPop->selectItemWithTag(preferences.defaultHeightOfNotesBlock());
    // 5
    _useSummaryViewCbx->setChecked(preferences.summaryViewEnabled());
    _summaryViewToUsePop->selectItemWithTag(preferences.defaultSummaryView());
    // 6
    _minColumnsTxt->setText(QString::number(preferences.minColumns()));
    _maxColumnsTxt->setText(QString::number(preferences.maxColumns()));
    // The steppers take their values from the fields' text, so each pair starts out equal.
    _minColumnsStp->setDoubleValue(_minColumnsTxt->text().toDouble());
    _maxColumnsStp->setDoubleValue(_maxColumnsTxt->text().toDouble());
    // 7
    _alwaysShowCmd->setChecked(preferences.alwaysShowDefaultLabels());
    // 8: each theme folder's own folders, once by name, earlier folders first.
    _contactViewThemePop->removeAllItems();
    // Only a theme's name is stored, so two entries with the same name could not be told apart
    // later.
    QSet<QString> titles;
    for (const QString& folder : themeFolders) {
        const QFileInfoList entries
            = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        for (const QFileInfo& entry : entries) {
            if (entry.fileName().startsWith(QLatin1Char('.')) || !entry.isDir()
                || titles.contains(entry.fileName()))
                continue;
            titles.insert(entry.fileName());
            _contactViewThemePop->addItemWithTitle(entry.fileName());
        }
    }
    // Stays null when no folder bears the stored theme's name, for example after the folder was
    // removed.
    QAction* selectedTheme = nullptr;
    for (QAction* item : _contactViewThemePop->items())
        selectedTheme = item->text() == themeName ? item : selectedTheme;
    _contactViewThemePop->selectItem(selectedTheme);
    // 4, 9
    reloadTable(_blocksTableView);
    // Called directly because filling the table need not change the selection. With no block
    // selected, it hides the controls for default fields.
    tableViewSelectionDidChange(_blocksTableView);
    // 10
    _defaultAddressFormatPopUp->removeAllItems();
    QAction* selectedCountry = nullptr;
    for (QAction* item : countries->actions()) {
        QAction* copy = _defaultAddressFormatPopUp->addItemWithTitle(item->text());
        copy->setData(item->data());
        if (item->data().toString() == preferences.defaultCountryFormat())
            selectedCountry = copy;
    }
    _defaultAddressFormatPopUp->setAction([this](QAction* item) { countryFormatChanged(item); });
    // A stored format that matches no item leaves the pop-up's selection as it is, and the
    // preference is not touched.
    if (selectedCountry)
        _defaultAddressFormatPopUp->selectItem(selectedCountry);
    // 11
    _placePostalCodeFirstCbx->setChecked(preferences.alwaysPlacePostalCodeFirst());
}

// Stores the chosen item's tag, the same number mainViewDidLoad selects by. The handlers for the
// organization name and the notes height work the same way.
void LWLayoutPreferencePane::defaultContactNameTemplateChanged()
{
    LWPreferences::sharedPreferences().setDefaultContactTemplateForNameBlock(
        platform::menuItemTag(_defaultContactNameTemplatePop->selectedItem()));
}

void LWLayoutPreferencePane::defaultOrganizationNameTemplateChanged()
{
    LWPreferences::sharedPreferences().setDefaultOrganizationTemplateForNameBlock(
        platform::menuItemTag(_defaultOrganizationNameTemplatePop->selectedItem()));
}

void LWLayoutPreferencePane::defaultNotesBlockSizeChanged()
{
    LWPreferences::sharedPreferences().setDefaultHeightOfNotesBlock(
        platform::menuItemTag(_defaultHeightOfNotesBlockPop->selectedItem()));
}

// Stores the item's data, not its title, because mainViewDidLoad compares the data with the stored
// format.
void LWLayoutPreferencePane::countryFormatChanged(QAction* item)
{
    if (item)
        LWPreferences::sharedPreferences().setDefaultCountryFormat(item->data().toString());
}

void LWLayoutPreferencePane::alwaysShowPostalCodeClicked()
{
    LWPreferences::sharedPreferences().setAlwaysPlacePostalCodeFirst(_placePostalCodeFirstCbx->isChecked());
}

void LWLayoutPreferencePane::useSummaryViewClicked()
{
    LWPreferences::sharedPreferences().setSummaryViewEnabled(_useSummaryViewCbx->isChecked());
}

void LWLayoutPreferencePane::summaryViewChanged()
{
    // The items carry the tags 0 to 3 in order; the index is stored.
    LWPreferences::sharedPreferences().setDefaultSummaryView(
        qint32(_summaryViewToUsePop->items().indexOf(_summaryViewToUsePop->selectedItem())));
}

// The title is the theme folder's name, added without translation, so it can be stored as it
// stands.
void LWLayoutPreferencePane::contactViewThemeChanged()
{
    LWPreferences::sharedPreferences().setThemeName(_contactViewThemePop->titleOfSelectedItem());
}

void LWLayoutPreferencePane::alwaysShowClicked()
{
    LWPreferences::sharedPreferences().setAlwaysShowDefaultLabels(_alwaysShowCmd->isChecked());
}

// The field has to be set before the rule runs, because columnRule reads both numbers from the
// fields and not from the steppers.
void LWLayoutPreferencePane::minColumnsStepperClicked()
{
    _minColumnsTxt->setText(QString::number(qint64(_minColumnsStp->doubleValue())));
    columnRule(true);
}

// Passing false makes the maximum the number that is corrected, while the minimum stays as it is.
void LWLayoutPreferencePane::maxColumnsStepperClicked()
{
    _maxColumnsTxt->setText(QString::number(qint64(_maxColumnsStp->doubleValue())));
    columnRule(false);
}

void LWLayoutPreferencePane::controlTextDidChange(QLineEdit* field)
{
    if (field == _minColumnsTxt || field == _maxColumnsTxt)
        columnRule(field == _minColumnsTxt);
}

// Corrects the number that was just changed against the other one, then passes both on to the
// steppers and the preferences. With 6 and 4 in the fields, a changed minimum becomes 4, while a
// changed maximum becomes 6.
void LWLayoutPreferencePane::columnRule(bool minimumChanged)
{
    // Text that is empty or no number reads as 0. A cleared minimum therefore turns into 1, and a
    // cleared maximum into the current minimum.
    qint64 minimum = _minColumnsTxt->text().trimmed().toLongLong();
    qint64 maximum = _maxColumnsTxt->text().trimmed().toLongLong();
    if (minimumChanged) {
        if (minimum <= 0)
            minimum = 1;
        else if (minimum > maximum)
            minimum = maximum;
        _minColumnsTxt->setText(QString::number(minimum));
    } else {
        // The upper limit is tested first: a typed 20 becomes 15 and is not compared with the
        // minimum.
        if (maximum > 15)
            maximum = 15;
        else if (maximum < minimum)
            maximum = minimum;
        _maxColumnsTxt->setText(QString::number(maximum));
    }
    _minColumnsStp->setDoubleValue(double(minimum));
    _maxColumnsStp->setDoubleValue(double(maximum));
    LWPreferences::sharedPreferences().setMinColumns(minimum);
    LWPreferences::sharedPreferences().setMaxColumns(maximum);
}

// Gives -1 when nothing is selected, which the callers test before they use the row as an index.
int LWLayoutPreferencePane::selectedBlockRow() const
{
    const QList<QTableWidgetItem*> selected = _blocksTableView->selectedItems();
    return selected.isEmpty() ? -1 : selected.first()->row();
}

// The table row serves as the index into the stored list, so both must be in the same order. No
// selection, or a row past the end of the list, gives -1.
int LWLayoutPreferencePane::selectedBlockKind() const
{
    const int row = selectedBlockRow();
    const QVariantList blocks = LWPreferences::sharedPreferences().blockDefaults();
    return row >= 0 && row < blocks.size() ? blocks.at(row).toMap().value(lwLayoutIDKey).toInt() : -1;
}

// A block without a template gives an empty list, just as no selection does, so the field table
// then has no rows.
QVariantList LWLayoutPreferencePane::selectedTemplate() const
{
    const int row = selectedBlockRow();
    const QVariantList blocks = LWPreferences::sharedPreferences().blockDefaults();
    return row >= 0 && row < blocks.size() ? blocks.at(row).toMap().value(lwLayoutTemplateKey).toList()
                                           : QVariantList();
}

// A change in the field table only affects the delete button. A change in the block table decides
// whether the field controls show at all, and refills the field table for the new block.
void LWLayoutPreferencePane::tableViewSelectionDidChange(const QTableWidget* table)
{
    if (table == _initialLabelsTableView) {
        _deleteLabelCmd->setEnabled(!_initialLabelsTableView->selectedItems().isEmpty());
        return;
    }
    const int kind = selectedBlockKind();
    // The row is tested as well because the kind is -1 without a selection, and that is not a
    // block to ask about.
    const bool fields = selectedBlockRow() >= 0 && LWBlockLabels::hasDefaultFields(kind);
    for (QWidget* control : { static_cast<QWidget*>(_initialFieldsLbl), _initialLabelsScroll,
             static_cast<QWidget*>(_addNewLabelCmd), static_cast<QWidget*>(_deleteLabelCmd) })
        control->setVisible(fields);
    if (!fields)
        return;
    // Column 1 holds the service menus, which have a meaning for the chat block only.
    _initialLabelsTableView->setColumnHidden(1, kind != LWBlockLabels::ChatBlock);
    reloadTable(_initialLabelsTableView);
    // Refilling can remove selected rows, so the button is brought into line with what is still
    // selected.
    _deleteLabelCmd->setEnabled(!_initialLabelsTableView->selectedItems().isEmpty());
}

int LWLayoutPreferencePane::numberOfRows(const QTableWidget* table) const
{
    if (table == _blocksTableView)
        return int(LWPreferences::sharedPreferences().blockDefaults().size());
    return int(selectedTemplate().size());
}

// Reads a cell's value afresh from the preferences. value(row) gives an invalid variant for a row
// outside the list, which turns into an empty map or string, so no range test is needed.
QVariant LWLayoutPreferencePane::objectValue(const QTableWidget* table, const QString& column, int row) const
{
    if (table == _blocksTableView) {
        const QVariantMap entry = LWPreferences::sharedPreferences().blockDefaults().value(row).toMap();
        if (column == lwLayoutNameColumn)
            return LWBlockLabels::blockName(entry.value(lwLayoutIDKey).toInt());
        if (column == lwLayoutAlwaysShowColumn)
            return entry.value(lwLayoutAlwaysShowKey).toBool();
        return {};
    }
    // A stored field is either a plain label string or a map with "label" and "service"; both
    // forms have to be read.
    const QVariant element = selectedTemplate().value(row);
    const bool dictionary = element.typeId() == QMetaType::QVariantMap;
    if (column == lwLayoutFieldsColumn)
        return LWBlockLabels::localizedLabel(
            dictionary ? element.toMap().value(QStringLiteral("label")).toString() : element.toString());
    // A plain label, or a block other than chat, answers 0, which reloadTable uses as the index of
    // the first service.
    if (column == lwLayoutServiceColumn)
        return dictionary && selectedBlockKind() == LWBlockLabels::ChatBlock
            ? element.toMap().value(QStringLiteral("service"))
            : QVariant(0);
    return {};
}

// Asked in two places: reloadTable uses it to disable the box, and setObjectValue to refuse the
// change.
bool LWLayoutPreferencePane::alwaysShowEditable(int row) const
{
    return LWPreferences::sharedPreferences().blockDefaults().value(row).toMap().value(lwLayoutIDKey).toInt()
        != LWBlockLabels::NameBlock;
}

// Stores one changed cell. In the block table the column's name is the key that is written; in the
// field table the change goes into the template of the selected block.
void LWLayoutPreferencePane::setObjectValue(
    const QTableWidget* table, const QVariant& value, const QString& column, int row)
{
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    QVariantList blocks = preferences.blockDefaults();
    if (table == _blocksTableView) {
        if (row < 0 || row >= blocks.size() || column.isEmpty())
            return;
        if (column == lwLayoutAlwaysShowColumn && !alwaysShowEditable(row))
            return;
        QVariantMap entry = blocks.at(row).toMap();
        entry.insert(column, value);
        blocks[row] = entry;
        preferences.setBlockDefaults(blocks);
        return;
    }
    const int blockRow = selectedBlockRow();
    // Only the service of a field can be changed in place. Labels are added, removed or moved by
    // other methods.
    if (column != lwLayoutServiceColumn || blockRow < 0 || blockRow >= blocks.size())
        return;
    QVariantMap entry = blocks.at(blockRow).toMap();
    QVariantList labels = entry.value(lwLayoutTemplateKey).toList();
    if (row < 0 || row >= labels.size())
        return;
    // A plain label becomes a map once it is given a service: "home" with service 2 is stored as
    // label "home" and service 2. An existing map keeps its other keys.
    QVariantMap element;
    if (labels.at(row).typeId() == QMetaType::QVariantMap)
        element = labels.at(row).toMap();
    else
        element.insert(QStringLiteral("label"), labels.at(row));
    element.insert(QStringLiteral("service"), value);
    labels[row] = element;
    // These are copies, so the change has to be put back level by level: field into labels, labels
    // into the entry, entry into the list. Leaving out one step would lose it.
    entry.insert(lwLayoutTemplateKey, labels);
    blocks[blockRow] = entry;
    preferences.setBlockDefaults(blocks);
}

// Rebuilds the rows of one table from the preferences. The methods that add, remove or move rows
// call it after storing, so that row numbers and list positions agree again.
void LWLayoutPreferencePane::reloadTable(QTableWidget* table)
{
    // Set for the whole fill, so that the itemChanged handler ignores the cells placed below.
    _reloading = true;
    const int rows = numberOfRows(table);
    table->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        if (table == _blocksTableView) {
            auto* name = new QTableWidgetItem(objectValue(table, lwLayoutNameColumn, row).toString());
            name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
            table->setItem(row, 0, name);
            // The box can be ticked only when the item is both enabled and checkable, so a row
            // that may not be edited gets neither flag.
            auto* always = new QTableWidgetItem;
            // The name block always shows.
            always->setFlags(Qt::ItemIsSelectable | Qt::ItemIsDragEnabled
                | (alwaysShowEditable(row) ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::NoItemFlags));
            always->setCheckState(
                objectValue(table, lwLayoutAlwaysShowColumn, row).toBool() ? Qt::Checked : Qt::Unchecked);
            table->setItem(row, 1, always);
            continue;
        }
        auto* label = new QTableWidgetItem(objectValue(table, lwLayoutFieldsColumn, row).toString());
        label->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        table->setItem(row, 0, label);
        auto* service = new QComboBox(table);
        service->addItems(LWBlockContentViewChat::serviceNames());
        service->setCurrentIndex(objectValue(table, lwLayoutServiceColumn, row).toInt());
        // The row is fixed when the menu is made. This holds because adding, deleting and dropping
        // fields reload the table and so replace the menus.
        connect(service, &QComboBox::activated, this, [this, row](int index) {
            setObjectValue(_initialLabelsTableView, index, lwLayoutServiceColumn, row);
        });
        // The table takes over the menu and deletes the one that was in this cell before.
        table->setCellWidget(row, 1, service);
    }
    _reloading = false;
}

// Puts the stored entries themselves into the drag, not their row numbers; acceptDrop finds them
// again by comparing. The caller takes over the returned object.
QMimeData* LWLayoutPreferencePane::writeRows(const QTableWidget* table, const QList<int>& rows) const
{
    const QVariantList list
        = table == _blocksTableView ? LWPreferences::sharedPreferences().blockDefaults() : selectedTemplate();
    QVariantList dragged;
    for (int row : rows) {
        // A row past the end of the stored list is left out of the drag.
        if (row >= 0 && row < list.size())
            dragged.append(list.at(row));
    }
    auto* data = new QMimeData;
    const QString type = table == _blocksTableView ? LWLayoutBlockPboardType : LWLayoutLabelPboardType;
    data->setData(
        lwLayoutMimeType(type), platform::dataFromPropertyList(dragged, platform::PropertyListFormat::XML));
    return data;
}

// Each table has its own type, so a block cannot be dropped among the fields or a field among the
// blocks. A drop onto a row is refused, since entries go between rows.
bool LWLayoutPreferencePane::validateDrop(const QTableWidget* table, const QMimeData* data, bool onRow) const
{
    const QString type = table == _blocksTableView ? LWLayoutBlockPboardType : LWLayoutLabelPboardType;
    return !onRow && data && data->hasFormat(lwLayoutMimeType(type));
}

// Moves or inserts the dragged entries in the stored list and reloads the table. Answers false,
// with nothing stored, for the wrong type or for fields without a selected block.
bool LWLayoutPreferencePane::acceptDrop(const QTableWidget* table, const QMimeData* data, int row)
{
    // The row is already an insertion position here, so false is passed; dragMoveEvent has dealt
    // with drops onto a row.
    if (!validateDrop(table, data, false))
        return false;
    const QString type = table == _blocksTableView ? LWLayoutBlockPboardType : LWLayoutLabelPboardType;
    const QVariantList dragged = platform::propertyListFromData(data->data(lwLayoutMimeType(type))).toList();
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    QVariantList blocks = preferences.blockDefaults();
    const int blockRow = selectedBlockRow();
    if (table != _blocksTableView && (blockRow < 0 || blockRow >= blocks.size()))
        return false;
    QVariantMap entry = table == _blocksTableView ? QVariantMap() : blocks.at(blockRow).toMap();
    // From here both tables are handled alike, as a list in which entries change places; only
    // storing the result differs again.
    QVariantList list = table == _blocksTableView ? blocks : entry.value(lwLayoutTemplateKey).toList();
    // The list's size is a valid position and means the end. Values beyond either limit are pulled
    // back to it.
    int r = std::clamp(row, 0, int(list.size()));
    // An entry equal to the dragged one is taken out before the insertion, so a drag within a list
    // moves the entry. One without an equal, such as a field from another block, is added.
    for (const QVariant& element : dragged) {
        qsizetype at = -1;
        for (qsizetype index = 0; index < list.size() && at < 0; ++index) {
            if (platform::propertyListsEqual(list.at(index), element))
                at = index;
        }
        if (at >= 0) {
            list.removeAt(at);
            // Removing an entry above the target moves the target up by one. Dragging A in A, B,
            // C, D to row 3 leaves B, C, D, and inserting at 2 gives B, C, A, D.
            if (at < r) {
                --r;
                list.insert(r, element);
                continue;
            }
        }
        list.insert(std::min<qsizetype>(r, list.size()), element);
        // The next dragged entry goes behind this one: C and D dragged to row 1 of A, B, C, D give
        // A, C, D, B.
        ++r;
    }
    if (table == _blocksTableView) {
        blocks = list;
    } else {
        entry.insert(lwLayoutTemplateKey, list);
        blocks[blockRow] = entry;
    }
    preferences.setBlockDefaults(blocks);
    reloadTable(const_cast<QTableWidget*>(table));
    return true;
}

// Runs both panels and gives back their code. A function set in _panelRunner takes the place of
// exec().
int LWLayoutPreferencePane::runPanel(QDialog* panel)
{
    return _panelRunner ? _panelRunner(panel) : panel->exec();
}

// Fills the menu for the selected block and runs the panel. While it is open, labelChanged can add
// an item of the user's own; addLabelPanelDidEnd then stores the selected one.
void LWLayoutPreferencePane::addLabelClicked()
{
    const int row = selectedBlockRow();
    if (row < 0)
        return;
    const int kind = selectedBlockKind();
    // Built anew each time, because the offered labels depend on the block, and custom items from
    // an earlier run must not remain.
    _labelPopUp->removeAllItems();
    for (const LWOfferedLabel& offered : LWBlockLabels::offeredLabels(kind)) {
        QAction* item = _labelPopUp->addItemWithTitle(
            platform::localizedString(offered.text, QStringLiteral("Labels")));
        // The title is translated for display, while the constant in the data is what gets stored.
        item->setData(offered.constant);
    }
    _labelPopUp->itemMenu()->addSeparator();
    _labelPopUp->addItemWithTitle(lwLayoutString(QStringLiteral("Custom\u2026")), lwLayoutCustomTag);
    _labelPopUp->setAction([this](QAction* item) { labelChanged(item); });
    // With the first item selected, pressing OK at once adds the first offered label.
    if (!_labelPopUp->items().isEmpty())
        _labelPopUp->selectItem(_labelPopUp->items().first());
    _customLabelTxt->clear();
    _labelDescriptionTxt->setText(platform::fillPlaceholders(
        lwLayoutString(QStringLiteral("Choose a field to add as a default field to the %@ block:")),
        { LWBlockLabels::blockName(kind) }));
    addLabelPanelDidEnd(runPanel(_addNewLabelPanel));
}

// Only "Custom…" opens the second panel. The type is tested first so that a label's string is not
// read as a tag.
void LWLayoutPreferencePane::labelChanged(QAction* item)
{
    if (item && item->data().typeId() != QMetaType::QString
        && platform::menuItemTag(item) == lwLayoutCustomTag)
        customLabelPanelDidEnd(runPanel(_customLabelPanel));
}

// After Cancel or blank text "Custom…" stays selected. It has no string as its data, so OK in the
// first panel then adds nothing.
void LWLayoutPreferencePane::customLabelPanelDidEnd(int returnCode)
{
    _customLabelPanel->hide();
    const QString text = _customLabelTxt->text().trimmed();
    if (returnCode != 1 || text.isEmpty())
        return;
    QAction* item = _labelPopUp->addItemWithTitle(text);
    // The text serves as title and data alike, so addLabelPanelDidEnd can store it just like an
    // offered label.
    item->setData(text);
    _labelPopUp->selectItem(item);
}

// Adds the chosen label at the end of the selected block's template. Cancel, an item without a
// string, or no selected block leaves the preferences as they are.
void LWLayoutPreferencePane::addLabelPanelDidEnd(int returnCode)
{
    _addNewLabelPanel->hide();
    QAction* chosen = _labelPopUp->selectedItem();
    const int row = selectedBlockRow();
    if (returnCode != 1 || !chosen || chosen->data().typeId() != QMetaType::QString || row < 0)
        return;
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    QVariantList blocks = preferences.blockDefaults();
    if (row >= blocks.size())
        return;
    QVariantMap entry = blocks.at(row).toMap();
    QVariantList labels = entry.value(lwLayoutTemplateKey).toList();
    // The label goes in as a plain string, for the chat block too; setObjectValue turns it into a
    // map when a service is chosen.
    labels.append(chosen->data().toString());
    entry.insert(lwLayoutTemplateKey, labels);
    blocks[row] = entry;
    preferences.setBlockDefaults(blocks);
    reloadTable(_initialLabelsTableView);
}

// Takes the field in the row of the first selected item out of the selected block's template.
void LWLayoutPreferencePane::deleteLabelClicked()
{
    const int row = selectedBlockRow();
    const QList<QTableWidgetItem*> selected = _initialLabelsTableView->selectedItems();
    if (row < 0 || selected.isEmpty())
        return;
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    QVariantList blocks = preferences.blockDefaults();
    if (row >= blocks.size())
        return;
    QVariantMap entry = blocks.at(row).toMap();
    // A block that has no template is left without one and does not gain an empty list.
    if (entry.contains(lwLayoutTemplateKey)) {
        QVariantList labels = entry.value(lwLayoutTemplateKey).toList();
        const int field = selected.first()->row();
        // The row comes from the table, so it is checked against the stored list before anything
        // is removed.
        if (field >= 0 && field < labels.size())
            labels.removeAt(field);
        entry.insert(lwLayoutTemplateKey, labels);
        blocks[row] = entry;
    }
    preferences.setBlockDefaults(blocks);
    reloadTable(_initialLabelsTableView);
}
