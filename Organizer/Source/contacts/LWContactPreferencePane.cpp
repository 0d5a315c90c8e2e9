/*
 * Builds a tabbed settings pane and connects its controls straight to the shared LWPreferences
 * object, with no apply step. buildMainView creates the controls and mainViewDidLoad copies the
 * stored values into them, so the first has to run before the second. Radio rows, check boxes and
 * the list options share one handler, setValueForSender, which tells them apart by a tag property;
 * the font controls, letters and colour have handlers of their own. The Qt controls are connected
 * by signals that user action raises, so loading values does not write them back.
 */
#include "Organizer/Source/contacts/LWContactPreferencePane.h"

#include "Organizer/Source/shell/LWPreferences.h"
#include "platform/appkit/ColorWell.h"
#include "platform/appkit/RadioMatrix.h"
#include "platform/foundation/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString contactPaneText(const char* key)
{
    return platform::localizedString(QString::fromUtf8(key), {});
}

} // namespace

int LWContactPreferencePane::correctedFontSize(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    const int size = ok ? int(std::floor(value)) : 0;
    if (size <= 0)
        return smallestFontSize;
    return std::min(size, largestFontSize);
}

// The QPointer members are set from the pending ones, which works because the header declares
// those first. They reach the sub-panes both before and after buildMainView hands over ownership,
// and become null if a pane is destroyed.
LWContactPreferencePane::LWContactPreferencePane(std::unique_ptr<QKPreferencePane> layoutPrefs,
    std::unique_ptr<QKPreferencePane> phonePrefs, QWidget* parent)
    : QKPreferencePane(parent)
    , _pendingLayoutPrefs(std::move(layoutPrefs))
    , _pendingPhonePrefs(std::move(phonePrefs))
    , _layoutPrefs(_pendingLayoutPrefs.get())
    , _phonePrefs(_pendingPhonePrefs.get())
{
}

void LWContactPreferencePane::buildMainView()
{
    auto* outer = new QVBoxLayout(this);
    _subPaneTabs = new QTabWidget(this);
    _subPaneTabs->setObjectName(QStringLiteral("subPanes"));
    outer->addWidget(_subPaneTabs);
    auto* general = new QWidget(_subPaneTabs);
    _subPaneTabs->addTab(general, contactPaneText("General"));
    // A sub-pane that was not given gets no tab. For the others, addTab makes the tab widget the
    // owner, so the unique_ptr lets go first and the pane has a single owner.
    const auto addSubPane = [this](std::unique_ptr<QKPreferencePane>& pending, const char* title) {
        if (!pending)
            return;
        QKPreferencePane* pane = pending.release();
        pane->loadMainView();
        _subPaneTabs->addTab(pane, contactPaneText(title));
    };
    addSubPane(_pendingLayoutPrefs, "Card Layout");
    addSubPane(_pendingPhonePrefs, "Phone");
    auto* layout = new QFormLayout(general);
    // The row number itself is what gets stored, so these titles cannot be reordered without
    // changing the meaning of saved settings. The tag selects the matching case in
    // setValueForSender.
    _nameOrderMatrix
        = new platform::RadioMatrix({ contactPaneText("First Last"), contactPaneText("Last, First") }, this);
    _nameOrderMatrix->setProperty("tag", int(NameOrderTag));
    _sortByMatrix
        = new platform::RadioMatrix({ contactPaneText("First name"), contactPaneText("Last name") }, this);
    _sortByMatrix->setProperty("tag", int(SortByTag));
    _mapServiceMatrix = new platform::RadioMatrix(
        { contactPaneText("OpenStreetMap"), contactPaneText("Google Maps"), contactPaneText("Bing Maps") },
        this);
    _mapServiceMatrix->setProperty("tag", int(MapServiceTag));
    for (platform::RadioMatrix* matrix : { _nameOrderMatrix, _sortByMatrix, _mapServiceMatrix })
        matrix->setAction([this](platform::RadioMatrix* sender) { setValueForSender(sender); });
    _defaultListOptionsPopUp = new QComboBox(this);
    _defaultListOptionsPopUp->setProperty("tag", int(ListOptionsTag));
    // Here the item's data is stored, not its position, so entries may be moved as long as each
    // keeps its number.
    _defaultListOptionsPopUp->addItem(contactPaneText("Names only"), 0);
    _defaultListOptionsPopUp->addItem(contactPaneText("Names and organizations"), 1);
    connect(_defaultListOptionsPopUp, &QComboBox::activated, this,
        [this] { setValueForSender(_defaultListOptionsPopUp); });
    _showSortKeyInBoldCbx = new QCheckBox(contactPaneText("Show sort key in bold"), this);
    _showSortKeyInBoldCbx->setProperty("tag", int(BoldSortKeyTag));
    _showLastNameTabsCbx = new QCheckBox(contactPaneText("Show alphabet bar"), this);
    _showLastNameTabsCbx->setProperty("tag", int(AlphabetBarTag));
    _askBeforeShowingMultipleResultsChooserCbx
        = new QCheckBox(contactPaneText("Ask before showing several results"), this);
    _askBeforeShowingMultipleResultsChooserCbx->setProperty("tag", int(AskBeforeMultipleResultsTag));
    for (QCheckBox* box :
        { _showSortKeyInBoldCbx, _showLastNameTabsCbx, _askBeforeShowingMultipleResultsChooserCbx })
        connect(box, &QCheckBox::clicked, this, [this, box] { setValueForSender(box); });
    _alphabetTabLettersTxt = new QLineEdit(this);
    connect(_alphabetTabLettersTxt, &QLineEdit::textEdited, this, [](const QString& text) {
        LWPreferences::sharedPreferences().setAlphabetBarRequiredTabCharacterString(text);
    });
    _listViewFontPopUp = new QComboBox(this);
    connect(_listViewFontPopUp, &QComboBox::activated, this, [this] { changeListViewFont(); });
    _listViewFontSizeCbo = new QComboBox(this);
    _listViewFontSizeCbo->setEditable(true);
    for (int size : { 9, 10, 11, 12, 13, 14, 18, 24, 36 })
        _listViewFontSizeCbo->addItem(QString::number(size));
    // Choosing a size and finishing a typed one arrive by different signals, and Enter can raise
    // both. That does no harm, as correcting a corrected size gives the same number.
    connect(_listViewFontSizeCbo, &QComboBox::textActivated, this, [this] { fontSizeChanged(); });
    connect(
        _listViewFontSizeCbo->lineEdit(), &QLineEdit::editingFinished, this, [this] { fontSizeChanged(); });
    _listViewColorWell = new platform::ColorWell(this);
    _listViewColorWell->setAction([](platform::ColorWell& well) {
        LWPreferences::sharedPreferences().setContactListTextColor(well.color());
    });
    layout->addRow(contactPaneText("Show names:"), _nameOrderMatrix);
    layout->addRow(contactPaneText("Sort by:"), _sortByMatrix);
    layout->addRow(contactPaneText("Maps:"), _mapServiceMatrix);
    layout->addRow(contactPaneText("List shows:"), _defaultListOptionsPopUp);
    layout->addRow(_showSortKeyInBoldCbx);
    layout->addRow(_showLastNameTabsCbx);
    layout->addRow(contactPaneText("Letters:"), _alphabetTabLettersTxt);
    layout->addRow(_askBeforeShowingMultipleResultsChooserCbx);
    layout->addRow(contactPaneText("Font:"), _listViewFontPopUp);
    layout->addRow(contactPaneText("Size:"), _listViewFontSizeCbo);
    layout->addRow(contactPaneText("Text colour:"), _listViewColorWell);
}

// willSelect calls this too, so it can run many times on the same controls and has to replace
// their content, as the clear of the font list does.
void LWContactPreferencePane::mainViewDidLoad()
{
    const LWPreferences& preferences = LWPreferences::sharedPreferences();
    _nameOrderMatrix->selectCellAtRow(preferences.defaultNameOrdering());
    _sortByMatrix->selectCellAtRow(preferences.sortBy());
    _mapServiceMatrix->selectCellAtRow(preferences.defaultMapService());
    // findData gives -1 for a stored value without an entry; the pop-up then shows its first
    // entry, and the setting stays as it is until the user picks one.
    _defaultListOptionsPopUp->setCurrentIndex(
        std::max(0, _defaultListOptionsPopUp->findData(preferences.contactListOptions())));
    _showSortKeyInBoldCbx->setChecked(preferences.showsSortKeyInBold());
    _showLastNameTabsCbx->setChecked(preferences.showsAlphabetBar());
    _askBeforeShowingMultipleResultsChooserCbx->setChecked(
        preferences.askBeforePresentingMultipleResultsWindow());
    _alphabetTabLettersTxt->setText(preferences.alphabetBarRequiredTabCharacterString());
    const QFont font = preferences.contactListFont();
    _listViewFontPopUp->clear();
    for (const QString& family : QFontDatabase::families())
        _listViewFontPopUp->addItem(family, family);
    _listViewFontPopUp->setCurrentIndex(std::max(0, _listViewFontPopUp->findData(font.family())));
    _listViewFontSizeCbo->setEditText(QString::number(int(font.pointSizeF())));
    _listViewColorWell->setColor(preferences.contactListTextColor());
    for (QKPreferencePane* pane : { _layoutPrefs.data(), _phonePrefs.data() })
        if (pane)
            pane->reloadMainView();
}

void LWContactPreferencePane::setValueForSender(QWidget* sender)
{
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    // A sender that is not a check box leaves on false, and one that is not a matrix leaves row at
    // 0; each case below uses just the value that fits its tag.
    const auto* box = qobject_cast<QCheckBox*>(sender);
    const bool on = box && box->checkState() == Qt::Checked;
    const auto* matrix = dynamic_cast<platform::RadioMatrix*>(sender);
    const qint32 row = matrix ? qint32(matrix->selectedRow()) : 0;
    // A null sender or one without a tag gives 0, which no tag uses, so nothing is stored.
    switch (sender ? sender->property("tag").toInt() : 0) {
    case NameOrderTag:
        preferences.setDefaultNameOrdering(row);
        break;
    case SortByTag:
        preferences.setSortBy(row);
        break;
    case MapServiceTag:
        preferences.setDefaultMapService(row);
        break;
    case ListOptionsTag:
        preferences.setContactListOptions(_defaultListOptionsPopUp->currentData().toInt());
        break;
    case BoldSortKeyTag:
        preferences.setShowsSortKeyInBold(on);
        break;
    case AlphabetBarTag:
        preferences.setShowsAlphabetBar(on);
        break;
    case AskBeforeMultipleResultsTag:
        preferences.setAskBeforePresentingMultipleResultsWindow(on);
        break;
    default:
        break;
    }
}

// Writes the corrected number back into the field, then changes just the size of the stored font,
// so its family and style stay.
void LWContactPreferencePane::fontSizeChanged()
{
    const int size = correctedFontSize(_listViewFontSizeCbo->currentText());
    _listViewFontSizeCbo->setEditText(QString::number(size));
    QFont font = LWPreferences::sharedPreferences().contactListFont();
    font.setPointSize(size);
    LWPreferences::sharedPreferences().setContactListFont(font);
}

// Unlike fontSizeChanged, this builds a new font from the chosen family and the size now in the
// field.
void LWContactPreferencePane::changeListViewFont()
{
    const int size = correctedFontSize(_listViewFontSizeCbo->currentText());
    _listViewFontSizeCbo->setEditText(QString::number(size));
    const QString family = _listViewFontPopUp->currentData().toString();
    // An entry without a family name stores nothing, though the size field has already been
    // corrected.
    if (family.isEmpty())
        return;
    LWPreferences::sharedPreferences().setContactListFont(QFont(family, size));
}
