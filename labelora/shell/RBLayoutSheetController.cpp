// The wizard's steps live in one stacked widget of the sheet; the paper step's
// lists come from the card-stock catalogue and the template step's from the
// designs folder and the application's smart templates.
#include "labelora/shell/RBLayoutSheetController.h"

#include "labelora/shell/RBHelpWindowController.h"
#include "labelora/shell/RBLabelLayoutRecord.h"
#include "labelora/shell/RBLayoutItem.h"
#include "labelora/shell/RBLayoutSheetDelegate.h"
#include "labelora/shell/RBPaperPreview.h"
#include "labelora/shell/RBPaperSizeController.h"
#include "labelora/shell/RBProjectTypes.h"
#include "labelora/shell/RBSettings.h"
#include "labelora/shell/RBTemplateFolders.h"

#include "labelora/model/RBDocument.h"
#include "labelora/shell/RBAppController.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/Beep.h"
#include "platform/appkit/DocumentController.h"
#include "platform/appkit/OpenPanel.h"
#include "platform/appkit/Sheet.h"
#include "platform/appkit/SheetFrame.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/UserDefaults.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

// Each controller enters itself here in its constructor and leaves in its destructor; the pointers
// do not own anything.
std::vector<RBLayoutSheetController*> RBOpenLayoutSheets;

namespace {

using rbproject::layoutSheetString;

platform::UserDefaults& defaults()
{
    return platform::UserDefaults::standardUserDefaults();
}

struct ProjectButton {
    const char* title;
    qint64 type;
};

// The order is the order on screen, since buildProjectTypeView fills its grid from this table
// three to a row. The titles are keys for layoutSheetString.
constexpr ProjectButton projectButtons[] = {
    { "Labels", rbproject::AddressLabels },
    { "Envelopes", rbproject::Envelopes },
    { "Letterhead", rbproject::Letterhead },
    { "Matched Sets", rbproject::MatchedSets },
    { "Disc Labels", rbproject::DiscLabels },
    { "Fax Covers", rbproject::FaxCovers },
    { "Invoices", rbproject::Invoices },
    { "Contact Lists", rbproject::ContactLists },
    { "Activity Reports", rbproject::ActivityReports },
};

// Separator items of a pop-up carry no text and cannot be chosen.
void fillPopup(QComboBox* popup, const QList<RBMenuItem>& items)
{
    // Refilling would otherwise report index changes for entries the user never chose.
    popup->blockSignals(true);
    popup->clear();
    for (const RBMenuItem& item : items) {
        if (item.separator)
            popup->insertSeparator(popup->count());
        else
            popup->addItem(item.title);
    }
    // Separators take an index of their own, so the current index that is later passed to the
    // maker lookups counts them too. An empty pop-up gets -1.
    popup->setCurrentIndex(popup->count() > 0 ? 0 : -1);
    popup->blockSignals(false);
}

bool hasPaperStep(qint64 type)
{
    // Types that fail this test go from the project step straight to the templates. goBackAction
    // and goToStep rely on the same test, so a type added here changes the way forward and back
    // together.
    return rbproject::isLabelProject(type) || type == rbproject::Envelopes || type == rbproject::DiscLabels;
}

} // namespace

RBLayoutSheetController::RBLayoutSheetController(bool newDocument, qint64 existingDocumentProjectType)
    : _newDocumentLayout(newDocument)
    , _selectedProjectType(existingDocumentProjectType)
{
    // Only the wizard for a new design restores the user's sheet size; an existing design starts
    // from a fixed one.
    _layoutSheetSize = newDocument
        ? platform::sizeFromString(defaults().stringForKey(QStringLiteral("Layout Sheet Size"))).toSize()
        : QSize(630, 375);
    // A stored size that is too small or absurdly large is replaced as a whole: 300 by 900 becomes
    // 704 by 432, not 548 by 900.
    if (_layoutSheetSize.width() < 548 || _layoutSheetSize.height() < 342 || _layoutSheetSize.width() > 10000
        || _layoutSheetSize.height() > 10000)
        _layoutSheetSize = QSize(704, 432);
    if (newDocument) {
        const double width = defaults().doubleForKey(QStringLiteral("Layout Sheet Document List Width"));
        // A stored width outside 50 to 2000 is ignored and the member's initial value stays.
        if (width >= 50 && width <= 2000)
            _documentListWidth = width;
    }
    _labelProjectsArray = rbcardstock::buildLabelsProjectArray(cardStockPath());
    // The widgets must exist before any step is entered, because goToStep works on them directly.
    buildInterface();
    if (!_newDocumentLayout)
        _selectedProjectType = rbproject::AddressLabels; // until the project description is applied
    RBOpenLayoutSheets.push_back(this);
}

RBLayoutSheetController::~RBLayoutSheetController()
{
    // The size and list width of an existing design's sheet are not written back, so they do not
    // replace what the user set in the new design wizard.
    if (_newDocumentLayout) {
        defaults().setObject(
            platform::stringFromSize(QSizeF(_layoutSheetSize)), QStringLiteral("Layout Sheet Size"));
        defaults().setDouble(_documentListWidth, QStringLiteral("Layout Sheet Document List Width"));
    }
    RBOpenLayoutSheets.erase(
        std::remove(RBOpenLayoutSheets.begin(), RBOpenLayoutSheets.end(), this), RBOpenLayoutSheets.end());
    // The custom layouts are saved while the paper size controller still exists; the dialog with
    // its step views goes last.
    saveCustomLayoutsFile();
    _paperSizeController.reset();
    delete _layoutSheet;
}

QString RBLayoutSheetController::projectNameForType(qint64 type)
{
    return rbproject::projectNameForType(type);
}

qint64 RBLayoutSheetController::projectTypeForName(const QString& name) const
{
    return rbproject::projectTypeForName(name);
}

QString RBLayoutSheetController::cardStockPath() const
{
    return rbcardstock::cardStockPath();
}

// ---- Interface ----

void RBLayoutSheetController::buildInterface()
{
    // The dialog has no parent, so the destructor deletes it. The step views become its
    // descendants and go with it.
    _layoutSheet = new QDialog;
    _layoutSheet->setWindowTitle(layoutSheetString(QStringLiteral("New Design")));
    _layoutSheet->setMinimumSize(513, 260);
    _steps = new QStackedWidget(_layoutSheet);
    auto* layout = new QVBoxLayout(_layoutSheet);
    layout->addWidget(_steps);
    // The views are added in step order because goToStep uses the step number as the index into
    // the stack.
    _steps->addWidget(buildProjectTypeView());
    _steps->addWidget(buildFormatView());
    _steps->addWidget(buildTemplateView());
    _steps->addWidget(buildCustomSizeView());
    _layoutSheet->resize(654, 461);
    // For an existing design the first step is chosen later, by setFromProjectDescription.
    if (_newDocumentLayout)
        goToStep(ProjectTypeStep);
}

void RBLayoutSheetController::setSheetFrameForStep(qint64 step, qint64 old)
{
    // Leaving the paper or template step remembers the size the user gave them.
    if ((old == PaperStep || old == TemplateStep) && step != old)
        _layoutSheetSize = _layoutSheet->size();
    switch (step) {
    case ProjectTypeStep:
        platform::setSheetFrame(_layoutSheet, QSize(654, 461), QSize(654, 461), QSize(654, 461), true);
        break;
    // A remembered height below this step's minimum is raised: 630 by 375 opens as 630 by 424.
    case PaperStep:
        // Moving between the paper and template steps keeps the user's size.
        if (old != TemplateStep)
            platform::setSheetFrame(_layoutSheet,
                QSize(_layoutSheetSize.width(), std::max(424, _layoutSheetSize.height())), QSize(578, 424),
                {}, true);
        else
            platform::setSheetFrame(_layoutSheet, _layoutSheet->size(), QSize(578, 424), {}, false);
        break;
    case TemplateStep:
        if (old != PaperStep)
            platform::setSheetFrame(_layoutSheet, _layoutSheetSize, QSize(548, 342), {}, true);
        else
            platform::setSheetFrame(_layoutSheet, _layoutSheet->size(), QSize(548, 342), {}, false);
        break;
    // Initial, smallest and largest size are the same here, so the user cannot resize this step.
    case CustomSizeStep: {
        const QSize size(455, int(_customWindowHeight));
        platform::setSheetFrame(_layoutSheet, size, size, size, true);
        break;
    }
    default:
        break;
    }
}

QWidget* RBLayoutSheetController::buildProjectTypeView()
{
    auto* view = new QWidget;
    auto* grid = new QGridLayout(view);
    _projectButtons = new QButtonGroup(view);
    _projectButtons->setExclusive(true);
    int n = 0;
    for (const ProjectButton& b : projectButtons) {
        auto* button = new QPushButton(layoutSheetString(QLatin1String(b.title)), view);
        button->setCheckable(true);
        button->setMinimumSize(180, 90);
        // The button's id is the project type itself, which lets idClicked pass its argument on to
        // projectTypeAction unchanged.
        _projectButtons->addButton(button, int(b.type));
        grid->addWidget(button, n / 3, n % 3);
        ++n;
    }
    // Types from 500 up share the button with id 500, so 503 checks the same one. A lower type
    // must be the id of a button made above.
    _projectButtons->button(int(_selectedProjectType >= 500 ? 500 : _selectedProjectType))->setChecked(true);
    connect(_projectButtons, &QButtonGroup::idClicked, this, [this](int id) { projectTypeAction(id); });
    auto* continueButton = new QPushButton(layoutSheetString(QStringLiteral("Continue")), view);
    auto* closeButton = new QPushButton(layoutSheetString(QStringLiteral("Cancel")), view);
    connect(continueButton, &QPushButton::clicked, this, [this] { continueAction(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { cancelAction(); });
    auto* openButton = new QPushButton(layoutSheetString(QStringLiteral("Open...")), view);
    connect(openButton, &QPushButton::clicked, this, [this] { openFileAction(); });
    // The nine project buttons fill rows 0 to 2, so a tenth would need this row moved down.
    grid->addWidget(closeButton, 3, 0);
    grid->addWidget(openButton, 3, 1);
    grid->addWidget(continueButton, 3, 2);
    return view;
}

QWidget* RBLayoutSheetController::buildFormatView()
{
    auto* view = new QWidget;
    auto* grid = new QGridLayout(view);
    _manufacturerPopup = new QComboBox(view);
    _labelTypePopup = new QComboBox(view);
    _paperSearchField = new QLineEdit(view);
    _paperSearchField->setPlaceholderText(layoutSheetString(QStringLiteral("Paper Code")));
    _usEnvelopes = new QRadioButton(layoutSheetString(QStringLiteral("US")), view);
    _metricEnvelopes = new QRadioButton(layoutSheetString(QStringLiteral("Metric")), view);
    // Set before the toggled signal is connected below, so building the view does not reload the
    // paper list.
    _usEnvelopes->setChecked(true);
    _manufacturerPopup->setMinimumWidth(190);
    _labelTypePopup->setMinimumWidth(190);
    _paperStyleTable = new QListWidget(view);
    _paperStyleTable->setSelectionMode(QAbstractItemView::SingleSelection);
    _paperStylePreview = new QLabel(view);
    _paperStylePreview->setMinimumSize(200, 220);
    _paperStylePreview->setAlignment(Qt::AlignCenter);
    _horizontalOrientation = new QRadioButton(layoutSheetString(QStringLiteral("Horizontal")), view);
    _verticalOrientation = new QRadioButton(layoutSheetString(QStringLiteral("Vertical")), view);
    _horizontalOrientation->setChecked(true);
    auto* back = new QPushButton(layoutSheetString(QStringLiteral("Go Back")), view);
    auto* close = new QPushButton(layoutSheetString(QStringLiteral("Cancel")), view);
    _standardContinueButton = new QPushButton(layoutSheetString(QStringLiteral("Continue")), view);
    // Stays off until paperSelectionDidChange finds a record for the selected row.
    _standardContinueButton->setEnabled(false);

    grid->addWidget(_manufacturerPopup, 0, 0);
    grid->addWidget(_labelTypePopup, 0, 1);
    grid->addWidget(_paperSearchField, 0, 2);
    grid->addWidget(_usEnvelopes, 1, 0);
    grid->addWidget(_metricEnvelopes, 1, 1);
    grid->addWidget(_horizontalOrientation, 1, 2);
    grid->addWidget(_verticalOrientation, 1, 3);
    grid->addWidget(_paperStyleTable, 2, 0, 1, 3);
    grid->addWidget(_paperStylePreview, 2, 3);
    auto* customSize = new QPushButton(layoutSheetString(QStringLiteral("Custom Size...")), view);
    grid->addWidget(back, 3, 0);
    grid->addWidget(close, 3, 1);
    grid->addWidget(customSize, 3, 2);
    grid->addWidget(_standardContinueButton, 3, 3);
    connect(customSize, &QPushButton::clicked, this, [this] { customSizeAction(); });

    // The activated signal comes only from the user's choice, not from setCurrentIndex. Code that
    // sets the index must call manufacturerAction itself, as goToStep does.
    connect(_manufacturerPopup, &QComboBox::activated, this, [this] { manufacturerAction(); });
    connect(_labelTypePopup, &QComboBox::activated, this, [this] { labelTypeAction(); });
    connect(
        _paperSearchField, &QLineEdit::textChanged, this, [this](const QString& t) { searchPaperCode(t); });
    connect(_metricEnvelopes, &QRadioButton::toggled, this, [this] { formatUnitsTypeAction(); });
    // Unlike the pop-ups, the list also signals when code selects a row, so setCurrentRow alone
    // can bring up a new preview.
    connect(
        _paperStyleTable, &QListWidget::itemSelectionChanged, this, [this] { paperSelectionDidChange(); });
    connect(back, &QPushButton::clicked, this, [this] { goBackAction(); });
    connect(close, &QPushButton::clicked, this, [this] { cancelAction(); });
    connect(_standardContinueButton, &QPushButton::clicked, this, [this] { continueAction(); });
    return view;
}

// ---- Showing ----

void RBLayoutSheetController::beginSheetForController(RBLayoutSheetDelegate* controller)
{
    _windowController = controller;
    RBDocument* document = controller ? controller->layoutSheetDocument() : nullptr;
    // A new design with a work order skips the project step: the type is looked up by its stored
    // name, and continueAction moves on from the first step as if the user had chosen it. A name
    // that matches none of these types leaves the selected type as it is.
    if (_newDocumentLayout && document && document->hasOrganizerWorkOrder()) {
        const QString name
            = defaults().stringForKey(QStringLiteral("Layout Sheet Selected Project Type String"));
        for (const qint64 type : { 500, 0, 1, 2, 3, 4, 7 }) {
            if (name == rbproject::projectNameForType(type))
                _selectedProjectType = type;
        }
        continueAction();
    }
    platform::Sheet::beginSheet(
        _layoutSheet, controller ? controller->layoutSheetParentWindow() : nullptr, {});
}

void RBLayoutSheetController::setFromProjectDescription(const QVariantMap& description)
{
    // The number has priority; the name is consulted only when the description has no number.
    qint64 type = description.contains(QStringLiteral("ProjectType"))
        ? rblayout::integerValue(description, QStringLiteral("ProjectType"))
        : projectTypeForName(description.value(QStringLiteral("ProjectTypeName")).toString());
    const QString maker = description.value(QStringLiteral("ManufacturerName")).toString();
    const QString code = description.value(QStringLiteral("CardStockName")).toString();
    // Types 1 to 5 go to the custom size step even when a maker or code is recorded. The others go
    // there only when both are empty, which is how chooseDesignAction stores a custom size.
    const bool paperStep = (!maker.isEmpty() || !code.isEmpty()) && !(type >= 1 && type <= 5);
    _standardContinueButton->setText(layoutSheetString(QStringLiteral("Choose")));
    if (!paperStep) {
        selectProjectType(type);
        // This step is entered directly, so the place Go Back leads to has to be given by hand.
        _preCustomSizeStepIndex = TemplateStep;
        goToStep(CustomSizeStep);
        return;
    }
    // The type must be in place before the step is entered, because goToStep fills the maker and
    // paper lists from it.
    _selectedProjectType = type;
    goToStep(PaperStep);
    if (!maker.isEmpty()) {
        QString title = maker;
        // The ending is 11 characters long, so "Maker (US Letter)" becomes "Maker (US)", the form
        // looked for in the pop-up.
        if (title.endsWith(QLatin1String("(US Letter)")))
            title = title.chopped(11) + QStringLiteral("(US)");
        const int index = _manufacturerPopup->findText(title);
        if (index >= 0) {
            _manufacturerPopup->setCurrentIndex(index);
            manufacturerAction();
        }
    }
    // The sheet is selected after the maker, since choosing a maker reloads the list and moves the
    // selection to its first row.
    selectPaperCode(code);
    // Any value other than "YES", a missing one included, checks the vertical button.
    _verticalOrientation->setChecked(
        description.value(QStringLiteral("IsHorizontalDocType")).toString() != QLatin1String("YES"));
}

void RBLayoutSheetController::projectTypeAction(qint64 type)
{
    _selectedProjectType = type;
    if (QAbstractButton* button = _projectButtons->button(int(type)))
        button->setChecked(true);
}

// For an existing design this button completes the choice as soon as the first step is behind. For
// a new one it only moves forward from the project and paper steps and does nothing in the later
// ones.
void RBLayoutSheetController::continueAction()
{
    if (!_newDocumentLayout && _stepIndex != ProjectTypeStep) {
        chooseDesignAction();
        return;
    }
    if (_stepIndex == ProjectTypeStep)
        goToStep(hasPaperStep(_selectedProjectType) ? PaperStep : TemplateStep);
    else if (_stepIndex == PaperStep)
        goToStep(TemplateStep);
}

void RBLayoutSheetController::goBackAction()
{
    // The custom size step returns to the step it was opened from, not to the one numbered before
    // it.
    if (_stepIndex == CustomSizeStep)
        goToStep(_preCustomSizeStepIndex);
    else if (_stepIndex == TemplateStep && !hasPaperStep(_selectedProjectType))
        goToStep(ProjectTypeStep);
    else if (_stepIndex > ProjectTypeStep)
        goToStep(_stepIndex - 1);
}

// Every change of step goes through here. It first closes off the custom size step, then records
// the new step, sizes and shows its view, and finally loads that step's lists. The sheet frame
// needs both the old and the new step, so the old one is kept in a local before the member
// changes.
void RBLayoutSheetController::goToStep(qint64 step)
{
    const qint64 old = _stepIndex;
    if (old == CustomSizeStep && step != CustomSizeStep && _paperSizeController) {
        // The current layout keeps the edits; none is current afterwards.
        _customLayoutPopup->setCurrentIndex(0);
        customLayoutAction(0);
    }
    _stepIndex = step;
    setSheetFrameForStep(step, old);
    // The clamp keeps the index within the four views added in buildInterface.
    _steps->setCurrentIndex(int(std::clamp<qint64>(step, 0, 3)));
    // The step's view takes its size now, so that what it lays out fits it.
    _steps->currentWidget()->setGeometry(_steps->contentsRect());
    if (step == CustomSizeStep) {
        enterCustomSizeStep();
        return;
    }
    const bool paperControls = rbproject::isLabelProject(_selectedProjectType) || isDisc();
    if (step == PaperStep) {
        // The orientation is asked only when an existing design gets a plain sheet.
        _horizontalOrientation->setVisible(!_newDocumentLayout);
        _verticalOrientation->setVisible(!_newDocumentLayout);
        // AddressLabels stands here for the whole family of label kinds, so the kind is taken from
        // the stored name; an empty name keeps AddressLabels itself.
        if (_selectedProjectType == rbproject::AddressLabels) {
            const QString kind
                = defaults().stringForKey(QStringLiteral("Layout Sheet Selected Project Type String"));
            selectProjectType(kind.isEmpty() ? rbproject::AddressLabels : projectTypeForName(kind));
            if (!rbproject::isLabelProject(_selectedProjectType))
                _selectedProjectType = rbproject::AddressLabels;
        } else {
            selectProjectType(_selectedProjectType);
        }
        _manufacturerPopup->setVisible(paperControls);
        _labelTypePopup->setVisible(paperControls);
        _usEnvelopes->setVisible(_selectedProjectType == rbproject::Envelopes);
        _metricEnvelopes->setVisible(_selectedProjectType == rbproject::Envelopes);
        if (paperControls) {
            qint64 index = defaults().integerForKey(isDisc()
                    ? QStringLiteral("Layout Sheet Selected Disc Manufacturer")
                    : QStringLiteral("Layout Sheet Selected Manufacturer"));
            // The number of makers can differ from one project type to another, so an index beyond
            // the pop-up falls back to the first entry.
            if (index < 0 || index > 10000 || index >= _manufacturerPopup->count())
                index = 0;
            _manufacturerPopup->setCurrentIndex(int(index));
            manufacturerAction();
        }
        const QString code = defaults().stringForKey(_selectedProjectType == rbproject::Envelopes
                ? QStringLiteral("Layout Sheet Selected Envelope Type String")
                : isDisc() ? QStringLiteral("Layout Sheet Selected Disc Type String")
                           : QStringLiteral("Layout Sheet Selected PaperCode"));
        // selectPaperCode searches only the list on show. An envelope code not found there is
        // tried again under Metric, after that button's toggled signal has reloaded the list.
        if (!selectPaperCode(code) && _selectedProjectType == rbproject::Envelopes) {
            _metricEnvelopes->setChecked(true);
            selectPaperCode(code);
        }
    } else if (step == TemplateStep) {
        // Types with a paper step had their lists loaded there. Selecting the type again would
        // reset the list to its first row and lose the sheet the user picked.
        if (!hasPaperStep(_selectedProjectType))
            selectProjectType(_selectedProjectType);
        // Letter or A4 is a question only for page projects. Matched sets bring their own sheets,
        // so the two buttons are hidden for them.
        const bool pages = rbproject::isPageProject(_selectedProjectType) && !_matchedSetsSelected;
        _usLetterPages->setVisible(pages);
        _a4Pages->setVisible(pages);
        buildTemplateList();
    }
}

// Reloads everything that depends on the project type. The order counts: the maker lists are read
// from the type's folder, the pop-up is filled from those lists, and selecting the first maker
// then fills the paper list. Matched sets have no makers and return early with template folders in
// place of cards.
void RBLayoutSheetController::selectProjectType(qint64 type)
{
    _selectedProjectType = type;
    // An existing design cannot be turned into a matched set, so the flag is for new designs only.
    _matchedSetsSelected = type == rbproject::MatchedSets && _newDocumentLayout;
    if (_matchedSetsSelected) {
        // The sets are the folders of "Matched Sets" in the designs folder.
        _outlineView->clear(); // its rows point into the entries about to go
        _topFolderArray.clear();
        for (const QString& folder :
            rbtemplates::plainFolders(RBDesignsFolderPath + QStringLiteral("/Matched Sets/")))
            _topFolderArray.append(std::make_shared<RBLayoutItem>(folder, nullptr));
        _cardArray.reset();
        return;
    }
    if (rbproject::isPageProject(type)) {
        // For page projects this name does more than label the sheet: cardDictionaryAtIndex and
        // numberOfRows use it to decide between the A4 and the US list.
        _selectedCardStockName = defaults().boolForKey(QStringLiteral("Layout Sheet A4 Paper Selected"))
            ? QStringLiteral("A4")
            : QStringLiteral("US Letter");
        // Blocked so that showing the stored setting is not taken for a click on the button.
        _a4Pages->blockSignals(true);
        _a4Pages->setChecked(_selectedCardStockName == QLatin1String("A4"));
        _a4Pages->blockSignals(false);
    }
    // The project name is appended directly, so cardStockPath must end with a slash.
    buildManufacturerArrays(cardStockPath() + projectNameForType(type) + u'/');
    populateManufacturerPopupMenu();
    if (rbproject::isLabelProject(type)) {
        // The kinds of labels whose card-stock folder exists, tagged with their codes.
        _labelTypePopup->blockSignals(true);
        _labelTypePopup->clear();
        // The label codes must stay consecutive between these two names. The code travels as the
        // item's data, and labelTypeAction reads it back from there.
        for (qint64 code = rbproject::AddressLabels; code <= rbproject::AllBrother; ++code) {
            if (_labelProjectsArray.contains(projectNameForType(code)))
                _labelTypePopup->addItem(projectNameForType(code), code);
        }
        // If the type has no folder, findData gives -1 and the pop-up shows no selection.
        _labelTypePopup->setCurrentIndex(_labelTypePopup->findData(type));
        _labelTypePopup->blockSignals(false);
    }
    if (isDisc())
        selectDiscManufacturerAtIndex(0);
    else
        selectManufacturerAtIndex(0);
}

// ---- Paper makers and sheets ----

bool RBLayoutSheetController::isDisc() const
{
    return _selectedProjectType == rbproject::DiscLabels;
}

void RBLayoutSheetController::buildManufacturerArrays(const QString& folder)
{
    // The manufacturer lookups and the rows for envelopes and page projects all read these lists,
    // so they must be rebuilt before any of those is used for a new type.
    _lists = rbcardstock::buildManufacturerArrays(folder, isDisc());
}

void RBLayoutSheetController::populateManufacturerPopupMenu()
{
    fillPopup(_manufacturerPopup, rbcardstock::manufacturerPopupItems(_lists, isDisc()));
}

void RBLayoutSheetController::manufacturerAction()
{
    if (isDisc())
        selectDiscManufacturerAtIndex(_manufacturerPopup->currentIndex());
    else
        selectManufacturerAtIndex(_manufacturerPopup->currentIndex());
}

void RBLayoutSheetController::selectManufacturerAtIndex(qint64 index)
{
    // Noted before the reload, which clears the list and its current row.
    const qint64 previous = _paperStyleTable->currentRow();
    _cardArray.reset();
    // An index without a maker, such as a separator's, leaves no cards; the last maker's name is
    // kept.
    if (const auto entry = rbcardstock::manufacturerAtIndex(_lists, index)) {
        _cardArray = entry->cards;
        _selectedManufacturerName = entry->paperManufacturer;
    }
    updatePaperStyleBox(previous);
    defaults().setInteger(index, QStringLiteral("Layout Sheet Selected Manufacturer"));
}

void RBLayoutSheetController::selectDiscManufacturerAtIndex(qint64 index)
{
    const qint64 previous = _paperStyleTable->currentRow();
    // Starting again from the maker's full set of cards is what undoes an earlier filter by type
    // or paper code.
    _cardArray.reset();
    if (const auto entry
        = rbcardstock::discManufacturerAtIndex(_lists, index, layoutSheetString(QStringLiteral("All")))) {
        _cardArray = entry->cards;
        _selectedManufacturerName = entry->paperManufacturer;
    }
    updatePaperStyleBox(previous);
    // The types on offer depend on the maker's cards. Callers that filter the list clear this
    // flag, because a refill would discard the type the user has on show.
    if (_rebuildDiscLabelTypes) {
        const QString title = _labelTypePopup->currentText();
        fillPopup(_labelTypePopup,
            rbcardstock::discLabelTypeItems(
                _cardArray.value_or(QVariantList()), layoutSheetString(QStringLiteral("All"))));
        // The same type is selected again if the new maker has it; otherwise the first entry stays
        // current.
        const int again = _labelTypePopup->findText(title);
        if (again >= 0)
            _labelTypePopup->setCurrentIndex(again);
    }
    defaults().setInteger(index, QStringLiteral("Layout Sheet Selected Disc Manufacturer"));
}

void RBLayoutSheetController::labelTypeAction()
{
    if (isDisc()) {
        // The maker is selected again to get its full card list back before filtering. Without
        // that, going from one disc type to another would search only the cards left by the first.
        // The flag goes back on at once, so that the next change of maker refills the pop-up.
        _rebuildDiscLabelTypes = false;
        selectDiscManufacturerAtIndex(_manufacturerPopup->currentIndex());
        _rebuildDiscLabelTypes = true;
        const QString title = _labelTypePopup->currentText();
        if (_cardArray && title != layoutSheetString(QStringLiteral("All")))
            _cardArray
                = rbcardstock::cardsWithDiscLabelType(*_cardArray, rblayout::discLabelTypeForName(title));
        reloadPaperList();
        if (_paperStyleTable->count() > 0)
            _paperStyleTable->setCurrentRow(0);
        // Called directly as well because an empty list sends no selection signal; with no current
        // row it turns the Continue button off.
        paperSelectionDidChange();
        return;
    }
    const qint64 type = _labelTypePopup->currentData().toLongLong();
    // Stored before the type is selected, so that goToStep can come back to this kind of label
    // when the paper step is entered again.
    defaults().setObject(
        _labelTypePopup->currentText(), QStringLiteral("Layout Sheet Selected Project Type String"));
    selectProjectType(type);
}

// Turns a row of the list into its record, in the card stock's own units. Envelopes use the US or
// metric list, page projects the first maker of the US or A4 list, and the rest the current card
// array. An empty result means no such row or, for envelopes, possibly a separator row.
std::optional<QVariantMap> RBLayoutSheetController::cardDictionaryAtIndex(qint64 row) const
{
    if (row < 0)
        return std::nullopt;
    if (_selectedProjectType == rbproject::Envelopes)
        return rbcardstock::envelopeRecordAtRow(_metricEnvelopes->isChecked() ? _lists.a4 : _lists.us, row);
    if (rbproject::isPageProject(_selectedProjectType)) {
        const auto& makers = _selectedCardStockName == QLatin1String("A4") ? _lists.a4 : _lists.us;
        if (makers.isEmpty() || row >= makers[0].cards.size())
            return std::nullopt;
        return makers[0].cards[row].toMap();
    }
    if (!_cardArray || row >= _cardArray->size())
        return std::nullopt;
    return _cardArray->at(row).toMap();
}

// Must choose its list by the same rules as cardDictionaryAtIndex, or rows would be shown that
// have no record behind them.
qint64 RBLayoutSheetController::numberOfRows() const
{
    if (_selectedProjectType == rbproject::Envelopes)
        return rbcardstock::envelopeRowCount(_metricEnvelopes->isChecked() ? _lists.a4 : _lists.us);
    if (rbproject::isPageProject(_selectedProjectType)) {
        const auto& makers = _selectedCardStockName == QLatin1String("A4") ? _lists.a4 : _lists.us;
        return makers.isEmpty() ? 0 : makers[0].cards.size();
    }
    return _cardArray ? _cardArray->size() : 0;
}

void RBLayoutSheetController::reloadPaperList()
{
    // Clearing and refilling sends no selection signals, so nothing reacts to a half-filled list.
    // Afterwards no row is current, and it is up to the caller to select one.
    _paperStyleTable->blockSignals(true);
    _paperStyleTable->clear();
    for (qint64 row = 0; row < numberOfRows(); ++row) {
        const auto record = cardDictionaryAtIndex(row);
        auto* item = new QListWidgetItem(
            record ? rbcardstock::rowText(*record, _selectedProjectType) : rbcardstock::SeparatorRowText);
        if (!record)
            item->setFlags(Qt::NoItemFlags); // separator rows cannot be selected
        _paperStyleTable->addItem(item);
    }
    _paperStyleTable->blockSignals(false);
}

void RBLayoutSheetController::updatePaperStyleBox(qint64 previousRow)
{
    reloadPaperList();
    if (_cardArray && !_cardArray->isEmpty()) {
        _paperStyleTable->setCurrentRow(0);
        if (previousRow != 0)
            return; // the list reported the change itself
    }
    // Without any cards no row is current, so this call finds no record and disables Continue.
    paperSelectionDidChange();
}

// The US and metric lists have different rows, so the old row number means nothing after the
// switch and the selection starts again at the top.
void RBLayoutSheetController::formatUnitsTypeAction()
{
    reloadPaperList();
    if (_paperStyleTable->count() > 0)
        _paperStyleTable->setCurrentRow(0);
    drawPreview();
}

void RBLayoutSheetController::searchPaperCode(const QString& text)
{
    // For discs the type pop-up is left alone during a search. The maker is selected again first,
    // so each keystroke filters the maker's full list: shortening "A10" to "A1" brings back the
    // cards the longer text had removed.
    _rebuildDiscLabelTypes = !isDisc();
    manufacturerAction();
    _rebuildDiscLabelTypes = true;
    if (_cardArray)
        _cardArray = rbcardstock::searchPaperCode(*_cardArray, text, isDisc());
    reloadPaperList();
    if (_paperStyleTable->count() > 0)
        _paperStyleTable->setCurrentRow(0);
    paperSelectionDidChange();
}

bool RBLayoutSheetController::selectPaperCode(const QString& code)
{
    // Every string starts with an empty one, so without this test an empty code would select the
    // first record.
    if (code.isEmpty())
        return false;
    for (qint64 row = 0; row < numberOfRows(); ++row) {
        const auto record = cardDictionaryAtIndex(row);
        // A prefix is enough and the first hit wins: "A1" selects "A10" if that comes earlier in
        // the list. Separator rows have no record and are passed over.
        if (record && record->value(QStringLiteral("paperCode")).toString().startsWith(code)) {
            _paperStyleTable->setCurrentRow(int(row));
            _paperStyleTable->scrollToItem(_paperStyleTable->item(int(row)));
            return true;
        }
    }
    return false;
}

void RBLayoutSheetController::paperSelectionDidChange()
{
    const auto record = cardDictionaryAtIndex(_paperStyleTable->currentRow());
    // Both tests are needed, because a row can be current without being selected.
    _standardContinueButton->setEnabled(record.has_value() && !_paperStyleTable->selectedItems().isEmpty());
    if (!record || _paperStyleTable->selectedItems().isEmpty())
        return;
    _selectedCardStockName = record->value(QStringLiteral("paperCode")).toString();
    // For these types no maker is kept, so storeProjectDescription writes an empty name for them.
    if (_selectedProjectType <= rbproject::ContactLists || _selectedProjectType == rbproject::ActivityReports)
        _selectedManufacturerName.clear();
    // Envelopes, discs and the remaining types remember their paper code under separate keys, so
    // choosing a sheet for one does not overwrite the code of another.
    defaults().setObject(_selectedCardStockName,
        _selectedProjectType == rbproject::Envelopes
            ? QStringLiteral("Layout Sheet Selected Envelope Type String")
            : isDisc() ? QStringLiteral("Layout Sheet Selected Disc Type String")
                       : QStringLiteral("Layout Sheet Selected PaperCode"));
    drawPreview();
}

void RBLayoutSheetController::drawPreview()
{
    const auto record = cardDictionaryAtIndex(_paperStyleTable->currentRow());
    if (!record) {
        platform::beep();
        return;
    }
    platform::Error error;
    // The preview shows the sheet as recorded, without swapping width and height, even if the
    // vertical orientation is checked.
    const QVariantMap points = rblayout::convertDimensionsToPoints(*record, false, isDisc());
    // The check comes before any drawing, since the preview loops over the rows and columns. A
    // refused record leaves the previous picture in place.
    if (!rblayout::isSafeLayoutRecord(points, &error))
        return;
    // Discs are drawn from the record itself, the other sheets from the converted points.
    const QImage image = isDisc()
        ? rbpreview::createDiscPreviewImage(*record)
        : rbpreview::createPreviewImage(points, _selectedProjectType == rbproject::Envelopes);
    _paperStylePreview->setPixmap(QPixmap::fromImage(image));
}

// ---- Choosing and closing ----

void RBLayoutSheetController::storeProjectDescription(qint64 type, bool horizontal)
{
    // Without a window there is no design to describe. With a window but no document, only the
    // description text is brought up to date.
    if (!_windowController)
        return;
    if (RBDocument* document = _windowController->layoutSheetDocument()) {
        // setFromProjectDescription reads these same keys when the wizard opens on an existing
        // design, so names and values must agree in both places; "YES" there means the horizontal
        // orientation.
        document->setProjectDescription(QVariantMap { { QStringLiteral("ProjectType"), type },
            { QStringLiteral("ManufacturerName"), _selectedManufacturerName },
            { QStringLiteral("CardStockName"), _selectedCardStockName },
            { QStringLiteral("IsHorizontalDocType"),
                horizontal ? QStringLiteral("YES") : QStringLiteral("NO") } });
    }
    _windowController->updateDescriptionText();
}

// Ends the wizard and hands the choice to the window. A custom size goes over with its own label
// type, a blank sheet with a direction, and a template as a path with the sheet in points. The
// sheet is closed before the window starts work, so a custom size has to be refused ahead of that.
void RBLayoutSheetController::chooseDesignAction()
{
    if (_stepIndex == CustomSizeStep && _paperSizeController) {
        // A typed layout the renderer cannot lay out is refused; the step stays open.
        platform::Error error;
        if (!rblayout::isSafeLayoutRecord(_paperSizeController->dimensionInfo(), &error)) {
            platform::Alert::presentError(error);
            return;
        }
    }
    RBLayoutSheetDelegate* window = _windowController;
    const qint64 type = _selectedProjectType;
    const qint64 row = _paperStyleTable->currentRow();
    const auto record = cardDictionaryAtIndex(row);
    // Stays empty when no sheet is selected; chooseLayout then leaves the template's own
    // dimensions in force.
    std::optional<QVariantMap> points;
    if (record)
        points = rblayout::convertDimensionsToPoints(*record, false, isDisc());
    platform::Sheet::endSheet(_layoutSheet, platform::ModalResponseOK);
    _layoutSheet->hide();
    if (!window)
        return;

    const QString horizontalBlank = layoutSheetString(QStringLiteral("Blank Horizontal"));
    const QString verticalBlank = layoutSheetString(QStringLiteral("Blank Vertical"));
    if (_stepIndex == CustomSizeStep && _paperSizeController) {
        const QVariantMap custom = _paperSizeController->dimensionInfo();
        window->chooseBlankLayout(custom, true, type, false, _newDocumentLayout);
        // With both names empty, setFromProjectDescription takes the design back to the custom
        // size step the next time.
        _selectedManufacturerName.clear();
        _selectedCardStockName.clear();
        storeProjectDescription(type,
            rblayout::isHorizontalLabelType(rblayout::integerValue(custom, QStringLiteral("labelType"))));
        return;
    }
    QString chosen;
    bool blank = false;
    bool vertical = false;
    // An existing design gets its new sheet straight from the paper step, where the radio buttons
    // give the direction. In the template step the direction is part of the entry chosen.
    if (!_newDocumentLayout && _stepIndex == PaperStep && record) {
        blank = !isDisc();
        vertical = _verticalOrientation->isChecked();
    } else if (_stepIndex == TemplateStep) {
        chosen = _templateArray.value(_templateMatrix->currentRow());
        _isSmartTemplate = isSmartTemplate();
        // The two blank entries are known only by their localized titles, so the template list
        // must use the very same strings.
        blank = chosen == horizontalBlank || chosen == verticalBlank;
        vertical = chosen == verticalBlank;
    }
    if (blank) {
        if (!points)
            return;
        window->chooseBlankLayout(*points, false, type, vertical, _newDocumentLayout);
        storeProjectDescription(type, !vertical);
        return;
    }
    // A stored path is removed when nothing was chosen, so an older template is not remembered in
    // its place.
    if (chosen.isEmpty())
        defaults().removeObjectForKey(QStringLiteral("Layout Sheet Design File Path String"));
    else
        defaults().setObject(chosen, QStringLiteral("Layout Sheet Design File Path String"));
    // Contact lists and activity reports are laid out by their templates, so the selected sheet is
    // withheld from them.
    const bool keepsOwnLayout = type == rbproject::ContactLists || type == rbproject::ActivityReports;
    qint64 labelType = window->chooseLayout(chosen, keepsOwnLayout ? std::nullopt : points, true);
    // Without a sheet (matched sets, contact lists) the window answers 0; the
    // kind is the loaded design's own.
    if (RBDocument* document = window->layoutSheetDocument(); document && labelType == 0)
        labelType = rblayout::integerValue(document->dimensionInfo(), QStringLiteral("labelType"));
    if (_isSmartTemplate && !defaults().boolForKey(RBHelpWindowController::DisableSmartTemplateHelpKey)) {
        RBHelpWindowController& help = RBHelpWindowController::sharedHelpWindow();
        help.showViewIndex(1, layoutSheetString(QStringLiteral("Smart Template Instructions")));
        help.showWindow();
    }
    // A matched set is recorded as the kind of piece that was opened: type 3 or 98 as address
    // labels, 6 as an envelope, 8 as letterhead. Any other type stays recorded as a matched set.
    qint64 stored = type;
    if (type == rbproject::MatchedSets) {
        if (labelType <= 4 || (labelType >= 97 && labelType <= 99))
            stored = rbproject::AddressLabels;
        else if (labelType == 5 || labelType == 6)
            stored = rbproject::Envelopes;
        else if (labelType == 7 || labelType == 8)
            stored = rbproject::Letterhead;
    }
    storeProjectDescription(stored, rblayout::isHorizontalLabelType(labelType));
}

void RBLayoutSheetController::closeDocumentAction()
{
    // After removeLayoutSheetController only locals are read, so it does not matter whether that
    // call ends this controller's life. Only the wizard of a new design closes the document; an
    // existing design stays open.
    RBLayoutSheetDelegate* window = _windowController;
    platform::Sheet::endSheet(_layoutSheet, platform::ModalResponseCancel);
    _layoutSheet->hide();
    if (!window)
        return;
    RBDocument* document = window->layoutSheetDocument();
    const bool closeDocument = _newDocumentLayout;
    window->removeLayoutSheetController();
    if (closeDocument && document)
        document->close();
}

void RBLayoutSheetController::cancelAction()
{
    // The button is inside the sheet that closing the document destroys: the
    // sheet goes away now, the rest once the click is over.
    platform::Sheet::endSheet(_layoutSheet, platform::ModalResponseCancel);
    _layoutSheet->hide();
    // Tied to this object, so the call is dropped if the controller is gone before the event loop
    // gets to it.
    QTimer::singleShot(0, this, [this] {
        // Worked out beforehand, because closeDocumentAction may leave no controller to ask.
        const bool closesDocument = _newDocumentLayout && _windowController;
        closeDocumentAction();
        // Cancelling the only design leaves the program with its menus, not without a window.
        if (closesDocument && platform::DocumentController::sharedDocumentController().documents().empty()
            && RBSharedAppController)
            RBSharedAppController->showNoDesignWindow();
    });
}

void RBLayoutSheetController::openFileAction()
{
    auto* panel = new platform::OpenPanel(
        _layoutSheet, layoutSheetString(QStringLiteral("Open")), rbtemplates::designExtensions);
    // Designs are saved in the documents folder; the program's own folder is no place to start.
    panel->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    panel->setAllowsMultipleSelection(true);
    // The answer arrives through the callback, so the wizard stays as it is until openDesignFiles
    // runs.
    panel->begin(this, [this](const QStringList& paths) { openDesignFiles(paths); });
}

void RBLayoutSheetController::openDesignFiles(const QStringList& paths)
{
    // An empty selection leaves the wizard and its document untouched.
    if (paths.isEmpty())
        return;
    // The contacts are read before any file is opened, and well before closeDocumentAction closes
    // the document they come from.
    RBDocument* current = _windowController ? _windowController->layoutSheetDocument() : nullptr;
    // The work order's contacts go with the designs opened in its place.
    const auto contacts = current ? current->quomContactsPersonArray() : std::nullopt;
    bool opened = false;
    for (const QString& path : paths) {
        // A file that does not open is passed over and the rest are still tried. One success among
        // three files is enough to close the wizard, and that happens once, after the loop.
        if (const std::shared_ptr<RBDocument> design = RBAppController::openDesignFile(path)) {
            design->setQUOMContactsPersonArray(contacts);
            opened = true;
        }
    }
    // This wizard and its new document give way only to a design that opened.
    if (opened)
        closeDocumentAction();
}
