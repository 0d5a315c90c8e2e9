// The preview's sheets: how the printer takes envelopes, and the contents
// and format of an activity report.
#include "labelora/output/RBCreateController.h"

#include "labelora/model/RBDocument.h"
#include "labelora/output/RBContactServer.h"

#include "platform/appkit/RadioMatrix.h"
#include "platform/appkit/SegmentedControl.h"
#include "platform/appkit/Sheet.h"
#include "platform/appkit/SheetFrame.h"
#include "platform/calendarstore/CalCalendar.h"
#include "platform/calendarstore/CalCalendarStore.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageResources.h"
#include "platform/text/Font.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds three sheets on first use, for envelope feeding, report contents and report format, and
// moves values between their controls and the document or the user defaults. Each opening method
// fills the controls from the stored state before it shows the sheet. The envelope sheet stores
// its choices on OK, whereas the two activity sheets store changes as they are made and then
// reload the activities. _reloadingCalendarTable marks the times when code, not the user, fills
// the contents sheet.
const QString EnvelopeAutomaticAlignmentKey = QStringLiteral("Envelope Automatic Alignment");
const QString EnvelopesFromFrontKey = QStringLiteral("Printer Loads Envelopes From Front");
const QString EnvelopesFaceUpKey = QStringLiteral("Envelopes Are Face Up");
const QString EnvelopeFeedPositionKey = QStringLiteral("Envelope Feed Position");
const QString ShowCompletedTasksKey = QStringLiteral("ShowCompletedTasks");
const QString CalendarColorTextTypeKey = QStringLiteral("CalendarColorTextType");

platform::UserDefaults& defaults()
{
    return platform::UserDefaults::standardUserDefaults();
}

QString miscString(const QString& key)
{
    return platform::localizedString(key, QStringLiteral("Miscellaneous"));
}

// The title doubles as the key into the Miscellaneous string table, so callers pass it
// untranslated.
QPushButton* button(const QString& title, QWidget* parent)
{
    return new QPushButton(miscString(title), parent);
}

// The icon is just a picture of the colour; the value itself lives in the wellColor property,
// which the colour dialog and activityFormatSheetAction read back. An invalid colour is painted
// black but stored as it is.
void paintColorButton(QToolButton* well, const QColor& color)
{
    QPixmap swatch(28, 14);
    swatch.fill(color.isValid() ? color : QColor(Qt::black));
    well->setIcon(swatch);
    well->setProperty("wellColor", color);
}

} // namespace

// Attaches the sheet to the controller's window, or to the window holding the scroll view when the
// controller offers none.
void RBCreateController::showSheet(QDialog* sheet)
{
    QWidget* window = windowController() ? windowController()->sheetParentWindow() : nullptr;
    if (!window && _scrollView)
        window = _scrollView->window();
    if (sheet)
        platform::Sheet::beginSheet(sheet, window, {});
}

// Ends with the OK response for Cancel as well, so the response does not tell the two apart. What
// differs is whether the caller stored the settings beforehand.
void RBCreateController::closeSheet(QDialog* sheet)
{
    if (!sheet)
        return;
    sheet->hide();
    platform::Sheet::endSheet(sheet, platform::ModalResponseOK);
}

void RBCreateController::reloadActivities()
{
    if (RBContactServer* server = contactServer())
        server->reloadActivities();
}

// ---- Envelope feed sheet ----

QString RBCreateController::envelopePreviewImageName(qint64 loadingRow, qint64 feedRow, qint64 orientationRow)
{
    // Rows 0, 1, 1 give "EnvelopeFrontCenterD" and rows 1, 0, 0 give "EnvelopeTopLeft". A row
    // outside the expected range falls into the last choice of its part, so a negative feed row
    // gives "Right".
    QString name = QStringLiteral("Envelope");
    name += loadingRow == 0 ? QStringLiteral("Front") : QStringLiteral("Top");
    name += feedRow == 0 ? QStringLiteral("Left")
        : feedRow == 1   ? QStringLiteral("Center")
                         : QStringLiteral("Right");
    if (orientationRow != 0)
        name += QLatin1Char('D');
    return name;
}

void RBCreateController::makeEnvelopeSheet()
{
    // The sheet is built once and kept; the hidden views own it as its parent. Row order in the
    // radio groups is part of the stored format, because the opening and saving methods translate
    // rows by number.
    _envelopeSheet = new QDialog(_hiddenViews.get());
    _envelopeSheet->setWindowTitle(miscString(QStringLiteral("Envelope Feed")));
    _envelopeSheet->resize(420, 448);
    auto* alignment = new QLabel(miscString(QStringLiteral("Envelope alignment:")), _envelopeSheet.data());
    alignment->move(13, 12);
    _envelopeAlignmentButtons = new platform::RadioMatrix(
        { miscString(QStringLiteral("The printer aligns envelopes automatically")),
            miscString(QStringLiteral("Align envelopes manually")) },
        _envelopeSheet.data());
    _envelopeAlignmentButtons->move(13, 34);
    _envelopeAlignmentButtons->setAction([this](platform::RadioMatrix*) { envelopeAlignmentAction(); });

    // The manual choices share one container so that envelopeAlignmentAction can move them out of
    // sight and back in one step.
    _envelopeManualControls = new QWidget(_envelopeSheet.data());
    _envelopeManualControls->setGeometry(13, 90, 400, 260);
    auto* manual = new QGridLayout(_envelopeManualControls);
    manual->setContentsMargins(0, 0, 0, 0);
    _envelopeLoadingButtons = new platform::RadioMatrix(
        { miscString(QStringLiteral("From the front")), miscString(QStringLiteral("From the top")) },
        _envelopeManualControls);
    _envelopeOrientationButtons = new platform::RadioMatrix(
        { miscString(QStringLiteral("Face up")), miscString(QStringLiteral("Face down")) },
        _envelopeManualControls);
    _envelopeFeedButtons = new platform::RadioMatrix(
        { miscString(QStringLiteral("Left")), miscString(QStringLiteral("Center")),
            miscString(QStringLiteral("Right")) },
        _envelopeManualControls);
    // A change here redraws the picture and stores nothing; the settings are written in
    // saveEnvelopeSheet.
    for (platform::RadioMatrix* matrix :
        { _envelopeLoadingButtons, _envelopeOrientationButtons, _envelopeFeedButtons })
        matrix->setAction([this](platform::RadioMatrix*) { updateEnvelopePreview(); });
    manual->addWidget(new QLabel(miscString(QStringLiteral("Loading:")), _envelopeManualControls), 0, 0);
    manual->addWidget(_envelopeLoadingButtons, 1, 0);
    manual->addWidget(new QLabel(miscString(QStringLiteral("Orientation:")), _envelopeManualControls), 2, 0);
    manual->addWidget(_envelopeOrientationButtons, 3, 0);
    manual->addWidget(
        new QLabel(miscString(QStringLiteral("Feed position:")), _envelopeManualControls), 4, 0);
    manual->addWidget(_envelopeFeedButtons, 5, 0);
    _envelopePreview = new QLabel(_envelopeManualControls);
    _envelopePreview->setObjectName(QStringLiteral("EnvelopePreview"));
    _envelopePreview->setFixedSize(180, 180);
    _envelopePreview->setAlignment(Qt::AlignCenter);
    manual->addWidget(_envelopePreview, 0, 1, 6, 1);

    auto* buttons = new QWidget(_envelopeSheet.data());
    auto* row = new QHBoxLayout(buttons);
    QPushButton* cancel = button(QStringLiteral("Cancel"), buttons);
    QPushButton* ok = button(QStringLiteral("OK"), buttons);
    ok->setDefault(true);
    row->addStretch();
    row->addWidget(cancel);
    row->addWidget(ok);
    QObject::connect(cancel, &QPushButton::clicked, cancel, [this] { cancelEnvelopeSheet(); });
    QObject::connect(ok, &QPushButton::clicked, ok, [this] { saveEnvelopeSheet(); });
    // The buttons keep to the sheet's bottom edge as its height changes.
    buttons->setGeometry(0, 448 - 44, 420, 40);
    // envelopeAlignmentAction finds the button row by this name. If the two strings differ, the
    // buttons no longer follow the sheet's height.
    buttons->setObjectName(QStringLiteral("EnvelopeSheetButtons"));
}

// Loads the rows from the user defaults at each opening, so choices left behind by a cancelled
// sheet are replaced.
void RBCreateController::envelopePrintingAction()
{
    if (!_envelopeSheet)
        makeEnvelopeSheet();
    platform::UserDefaults& settings = defaults();
    // In these three groups row 0 stands for true and row 1 for false; saveEnvelopeSheet uses the
    // same mapping in reverse.
    _envelopeAlignmentButtons->selectCellAtRow(settings.boolForKey(EnvelopeAutomaticAlignmentKey) ? 0 : 1);
    _envelopeLoadingButtons->selectCellAtRow(settings.boolForKey(EnvelopesFromFrontKey) ? 0 : 1);
    _envelopeOrientationButtons->selectCellAtRow(settings.boolForKey(EnvelopesFaceUpKey) ? 0 : 1);
    // The feed position is stored as the row number itself: 0 left, 1 centre, 2 right.
    _envelopeFeedButtons->selectCellAtRow(settings.integerForKey(EnvelopeFeedPositionKey));
    // Brings the sheet's height, the enabled state and the picture into line with the rows just
    // loaded, before the sheet appears.
    envelopeAlignmentAction();
    updateEnvelopePreview();
    showSheet(_envelopeSheet.data());
}

// Fits the sheet to the chosen alignment: row 1 is manual and needs the tall form with the extra
// controls, while the automatic choice uses the short one.
void RBCreateController::envelopeAlignmentAction()
{
    if (!_envelopeSheet)
        return;
    const bool manual = _envelopeAlignmentButtons->selectedRow() == 1;
    for (QWidget* control : std::initializer_list<QWidget*> {
             _envelopeLoadingButtons, _envelopeOrientationButtons, _envelopeFeedButtons, _envelopePreview })
        control->setEnabled(manual);
    int small = 203;
    int large = 448;
    // The first run uses heights 22 greater, 470 for manual or 225 for automatic; later runs use
    // 448 and 203. The flag belongs to the controller, so this happens once, not at each opening.
    if (!envelopeSheetHasOpened) {
        if (manual)
            large = 470;
        else
            small = 225;
    }
    envelopeSheetHasOpened = true;
    const QSize size(_envelopeSheet->width(), manual ? large : small);
    // When shrinking, the controls leave before the frame changes; when growing, they return after
    // it. In both cases they are never inside a sheet too short for them.
    if (!manual) {
        _envelopeManualControls->move(-5000, _envelopeManualControls->y());
        _envelopeManualControls->update();
    }
    platform::setSheetFrame(_envelopeSheet.data(), size, size, size, true);
    if (manual) {
        _envelopeManualControls->move(13, _envelopeManualControls->y());
        _envelopeManualControls->update();
    }
    // Keeps the row 44 above the bottom edge, the same distance as in makeEnvelopeSheet: a height
    // of 203 puts it at 159.
    if (auto* buttons = _envelopeSheet->findChild<QWidget*>(QStringLiteral("EnvelopeSheetButtons")))
        buttons->move(0, size.height() - 44);
}

void RBCreateController::updateEnvelopePreview()
{
    if (!_envelopeSheet)
        return;
    _envelopePreviewImage = envelopePreviewImageName(_envelopeLoadingButtons->selectedRow(),
        _envelopeFeedButtons->selectedRow(), _envelopeOrientationButtons->selectedRow());
    _envelopePreview->setPixmap(QPixmap::fromImage(platform::imageNamed(_envelopePreviewImage)));
}

void RBCreateController::saveEnvelopeSheet()
{
    if (!_envelopeSheet)
        return;
    platform::UserDefaults& settings = defaults();
    settings.setBool(_envelopeAlignmentButtons->selectedRow() == 0, EnvelopeAutomaticAlignmentKey);
    settings.setBool(_envelopeLoadingButtons->selectedRow() == 0, EnvelopesFromFrontKey);
    settings.setBool(_envelopeOrientationButtons->selectedRow() == 0, EnvelopesFaceUpKey);
    // A negative row, as when nothing is selected, is stored as 0, the left position.
    settings.setInteger(std::max<qint64>(0, _envelopeFeedButtons->selectedRow()), EnvelopeFeedPositionKey);
    closeSheet(_envelopeSheet.data());
    // Runs after the defaults are written, so that page setup starts from the new values.
    if (WindowController* controller = windowController())
        controller->initializePageSetup();
}

// Writes nothing, so the user defaults keep the values from before the sheet was opened.
void RBCreateController::cancelEnvelopeSheet()
{
    closeSheet(_envelopeSheet.data());
}

// ---- Activity contents sheet ----

void RBCreateController::makeActivityContentsSheet()
{
    _activityContentsSheet = new QDialog(_hiddenViews.get());
    _activityContentsSheet->setWindowTitle(miscString(QStringLiteral("Report Contents")));
    auto* layout = new QVBoxLayout(_activityContentsSheet.data());
    auto* form = new QFormLayout;
    _activityStartDateControl = new QDateEdit(_activityContentsSheet.data());
    _activityEndDateControl = new QDateEdit(_activityContentsSheet.data());
    for (QDateEdit* picker : { _activityStartDateControl, _activityEndDateControl }) {
        picker->setCalendarPopup(true);
        // dateChanged also fires when code sets the date, hence the flag. The popup's activated
        // and the check box's clicked signals come from the user alone and need no such test.
        QObject::connect(picker, &QDateEdit::dateChanged, picker, [this, picker] {
            if (!_reloadingCalendarTable)
                activityContentsSheetAction(picker);
        });
    }
    form->addRow(miscString(QStringLiteral("From:")), _activityStartDateControl);
    form->addRow(miscString(QStringLiteral("To:")), _activityEndDateControl);
    _activityTypePopup = new QComboBox(_activityContentsSheet.data());
    _activityTypePopup->addItems({ miscString(QStringLiteral("Events and Tasks")),
        miscString(QStringLiteral("Events Only")), miscString(QStringLiteral("Tasks Only")) });
    QObject::connect(_activityTypePopup, &QComboBox::activated, _activityTypePopup,
        [this] { activityContentsSheetAction(_activityTypePopup); });
    form->addRow(miscString(QStringLiteral("Show:")), _activityTypePopup);
    layout->addLayout(form);
    _activityCalendarsTable = new QTableWidget(0, 2, _activityContentsSheet.data());
    _activityCalendarsTable->setHorizontalHeaderLabels({ QString(), miscString(QStringLiteral("Calendar")) });
    _activityCalendarsTable->horizontalHeaderItem(0)->setData(Qt::UserRole, QStringLiteral("Checkbox"));
    _activityCalendarsTable->horizontalHeader()->setStretchLastSection(true);
    _activityCalendarsTable->setColumnWidth(0, 24);
    _activityCalendarsTable->verticalHeader()->hide();
    _activityCalendarsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    _activityCalendarsTable->setSelectionMode(QAbstractItemView::SingleSelection);
    // Stops the titles from being edited in place; the check boxes still respond, since they
    // depend on the item flags.
    _activityCalendarsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QObject::connect(_activityCalendarsTable, &QTableWidget::itemChanged, _activityCalendarsTable,
        [this](QTableWidgetItem* item) {
            // itemChanged also reports check marks set by code and changes to the title column.
            // Without this test, filling the table would toggle calendars, and
            // calendarTableCheckboxAction would set itself off again.
            if (_reloadingCalendarTable || item->column() != 0)
                return;
            // The click selects its row before the check box acts on the selected row.
            _activityCalendarsTable->selectRow(item->row());
            calendarTableCheckboxAction();
        });
    layout->addWidget(_activityCalendarsTable);
    _showCompletedTasksSwitch
        = new QCheckBox(miscString(QStringLiteral("Show completed tasks")), _activityContentsSheet.data());
    QObject::connect(_showCompletedTasksSwitch, &QCheckBox::clicked, _showCompletedTasksSwitch,
        [this] { activityContentsSheetAction(_showCompletedTasksSwitch); });
    layout->addWidget(_showCompletedTasksSwitch);
    _contentsCloseButton = button(QStringLiteral("Done"), _activityContentsSheet.data());
    QObject::connect(_contentsCloseButton, &QPushButton::clicked, _contentsCloseButton,
        [this] { activityContentsSheetAction(_contentsCloseButton); });
    layout->addWidget(_contentsCloseButton, 0, Qt::AlignRight);
}

// Gives 0 without a server or calendar store, which makes calendarTableCheckboxAction reject every
// row.
qint64 RBCreateController::numberOfCalendarRows() const
{
    const RBContactServer* server = contactServer();
    return server && server->calendarStore() ? server->calendarStore()->calendars().size() : 0;
}

void RBCreateController::openActivityContentsSheet()
{
    const RBDocument* design = document();
    const RBContactServer* server = contactServer();
    if (!design || !server)
        return;
    if (!_activityContentsSheet)
        makeActivityContentsSheet();
    // Held until the controls are filled. Otherwise setting the first date would run
    // activityContentsSheetAction, which would write to the document and reload the activities
    // halfway through.
    _reloadingCalendarTable = true;
    _activityStartDateControl->setDate(design->activityStartDate().date());
    _activityEndDateControl->setDate(design->activityEndDate().date());
    const bool events = design->showEvents();
    const bool tasks = design->showTasks();
    // Events alone select entry 1, tasks alone entry 2. Both together select entry 0, and so does
    // neither.
    _activityTypePopup->setCurrentIndex(events && !tasks ? 1 : tasks && !events ? 2 : 0);
    _showCompletedTasksSwitch->setChecked(defaults().boolForKey(ShowCompletedTasksKey));
    const QList<platform::CalCalendarRef> calendars
        = server->calendarStore() ? server->calendarStore()->calendars() : QList<platform::CalCalendarRef>();
    // A document without a stored list gets an empty one here, so every calendar starts out
    // checked.
    const QVariantList enabled = design->calendarsEnabledArray().value_or(QVariantList());
    _activityCalendarsTable->setRowCount(int(calendars.size()));
    for (qsizetype row = 0; row < calendars.size(); ++row) {
        auto* check = new QTableWidgetItem;
        check->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // A calendar added since the list was made counts as enabled.
        check->setCheckState(row >= enabled.size() || enabled[row].toBool() ? Qt::Checked : Qt::Unchecked);
        // The table takes ownership of its items and deletes the one it replaces, so reopening the
        // sheet leaves no old items behind.
        _activityCalendarsTable->setItem(int(row), 0, check);
        _activityCalendarsTable->setItem(int(row), 1, new QTableWidgetItem(calendars[row]->title()));
    }
    _activityCalendarsTable->clearSelection();
    _activityCalendarsTable->setCurrentItem(nullptr);
    _reloadingCalendarTable = false;
    showSheet(_activityContentsSheet.data());
}

// Tells the controls apart by the sender pointer. A sender other than the four controls named
// here, such as the Done button, closes the sheet without a reload.
void RBCreateController::activityContentsSheetAction(QObject* sender)
{
    RBDocument* design = document();
    if (!design || !_activityContentsSheet)
        return;
    if (sender == _activityStartDateControl) {
        // The picker holds a date without a time, so both ends of the range are stored as midnight
        // at the start of the chosen day.
        design->setActivityStartDate(QDateTime(_activityStartDateControl->date(), QTime(0, 0)));
    } else if (sender == _activityEndDateControl) {
        design->setActivityEndDate(QDateTime(_activityEndDateControl->date(), QTime(0, 0)));
    } else if (sender == _activityTypePopup) {
        const int index = _activityTypePopup->currentIndex();
        // Reverses the mapping in openActivityContentsSheet: entry 0 shows both kinds, entry 1
        // events alone and entry 2 tasks alone.
        design->setShowEvents(index < 2);
        design->setShowTasks(index == 0 || index == 2);
    } else if (sender == _showCompletedTasksSwitch) {
        // This choice goes to the user defaults, not into the document, so it is shared between
        // documents.
        defaults().setBool(_showCompletedTasksSwitch->isChecked(), ShowCompletedTasksKey);
    } else {
        closeSheet(_activityContentsSheet.data());
        return;
    }
    reloadActivities();
}

// Flips the stored value of the selected row instead of reading the check box, then sets the check
// box from the result. The caller must therefore select the clicked row first.
void RBCreateController::calendarTableCheckboxAction()
{
    RBDocument* design = document();
    if (!design || !_activityCalendarsTable)
        return;
    const QModelIndexList selected = _activityCalendarsTable->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    // The table may have been filled before the store changed, so the row is checked against the
    // current number of calendars.
    const qsizetype row = selected.first().row();
    if (row < 0 || row >= numberOfCalendarRows())
        return;
    QVariantList enabled = design->calendarsEnabledArray().value_or(QVariantList());
    // Calendars added to the store since the list was made count as enabled.
    while (enabled.size() <= row)
        enabled.append(true);
    // With a stored list of true, false and a click on row 3, the padding gives true, false, true,
    // true, and this line turns the last value to false. Without the padding the index would lie
    // past the end of the list.
    enabled[row] = !enabled[row].toBool();
    design->setCalendarsEnabledArray(enabled);
    design->updateChangeCount(platform::ChangeDone);
    // setCheckState emits itemChanged, which would call this method again and flip the value back.
    _reloadingCalendarTable = true;
    if (QTableWidgetItem* check = _activityCalendarsTable->item(int(row), 0))
        check->setCheckState(enabled[row].toBool() ? Qt::Checked : Qt::Unchecked);
    _reloadingCalendarTable = false;
    reloadActivities();
}

// ---- Activity format sheet ----

void RBCreateController::makeActivityFormatSheet()
{
    // Each control reports to activityFormatSheetAction with itself and a tag. The actions with a
    // case of their own go by the tag, while the default case goes by the sender.
    _activityFormatSheet = new QDialog(_hiddenViews.get());
    _activityFormatSheet->setWindowTitle(miscString(QStringLiteral("Report Format")));
    auto* layout = new QVBoxLayout(_activityFormatSheet.data());
    _useCalendarColorsSwitch
        = new QCheckBox(miscString(QStringLiteral("Use calendar colors")), _activityFormatSheet.data());
    QObject::connect(_useCalendarColorsSwitch, &QCheckBox::clicked, _useCalendarColorsSwitch,
        [this] { activityFormatSheetAction(_useCalendarColorsSwitch, 10); });
    layout->addWidget(_useCalendarColorsSwitch);
    // The row order counts: row 1, the background, adds 1 to the stored colour type.
    _calendarColorMatrix = new platform::RadioMatrix(
        { miscString(QStringLiteral("Color the text")), miscString(QStringLiteral("Color the background")) },
        _activityFormatSheet.data());
    _calendarColorMatrix->setAction(
        [this](platform::RadioMatrix* matrix) { activityFormatSheetAction(matrix, 11); });
    layout->addWidget(_calendarColorMatrix);
    _insertDateSwitch
        = new QCheckBox(miscString(QStringLiteral("Insert the date")), _activityFormatSheet.data());
    QObject::connect(_insertDateSwitch, &QCheckBox::clicked, _insertDateSwitch,
        [this] { activityFormatSheetAction(_insertDateSwitch, FormatInsertDateTag); });
    layout->addWidget(_insertDateSwitch);
    _insertBlankLineSwitch
        = new QCheckBox(miscString(QStringLiteral("Insert a blank line")), _activityFormatSheet.data());
    QObject::connect(_insertBlankLineSwitch, &QCheckBox::clicked, _insertBlankLineSwitch,
        [this] { activityFormatSheetAction(_insertBlankLineSwitch, FormatBlankLineTag); });
    layout->addWidget(_insertBlankLineSwitch);

    auto* fontRow = new QHBoxLayout;
    _dateFontText = new QLabel(_activityFormatSheet.data());
    _dateFontSizeText = new QLabel(_activityFormatSheet.data());
    QPushButton* fontButton = button(QStringLiteral("Font\u2026"), _activityFormatSheet.data());
    QObject::connect(fontButton, &QPushButton::clicked, fontButton,
        [this, fontButton] { activityFormatSheetAction(fontButton, FormatFontTag); });
    _colorButton = new QToolButton(_activityFormatSheet.data());
    QObject::connect(_colorButton, &QToolButton::clicked, _colorButton, [this] {
        // The dialog starts from the colour kept on the button. Cancelling returns an invalid
        // colour, which leaves both the button and the document as they were.
        const QColor color = QColorDialog::getColor(_colorButton->property("wellColor").value<QColor>(),
            _activityFormatSheet.data(), QString(), QColorDialog::DontUseNativeDialog);
        if (!color.isValid())
            return;
        // The button has to be updated first, because activityFormatSheetAction takes the new
        // colour from its wellColor property.
        paintColorButton(_colorButton, color);
        activityFormatSheetAction(_colorButton, 12);
    });
    fontRow->addWidget(_dateFontText);
    fontRow->addWidget(_dateFontSizeText);
    fontRow->addWidget(fontButton);
    fontRow->addWidget(_colorButton);
    layout->addLayout(fontRow);

    // Makes one row of 64-wide segments; three titles give a minimum width of 3 * 64 + 4 = 196.
    // The segment number is stored directly as the alignment, so the order of the titles must not
    // change.
    const auto segments = [this](const QStringList& titles, qint64 tag) {
        auto* control = new platform::SegmentedControl(_activityFormatSheet.data());
        control->setSegmentCount(int(titles.size()));
        for (qsizetype i = 0; i < titles.size(); ++i) {
            control->cell().setLabel(miscString(titles[i]), int(i));
            control->cell().setWidth(64, int(i));
        }
        control->setMinimumSize(int(64 * titles.size()) + 4, 24);
        control->setAction(
            [this, tag](platform::SegmentedControl& sender) { activityFormatSheetAction(&sender, tag); });
        return control;
    };
    _dateHAlignmentControl
        = segments({ QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right") }, 13);
    _dateVAlignmentControl
        = segments({ QStringLiteral("Top"), QStringLiteral("Middle"), QStringLiteral("Bottom") }, 14);
    layout->addWidget(_dateHAlignmentControl);
    layout->addWidget(_dateVAlignmentControl);
    QPushButton* close = button(QStringLiteral("Done"), _activityFormatSheet.data());
    QObject::connect(close, &QPushButton::clicked, close,
        [this, close] { activityFormatSheetAction(close, FormatCloseTag); });
    layout->addWidget(close, 0, Qt::AlignRight);
}

void RBCreateController::openActivityFormatSheet()
{
    const RBDocument* design = document();
    if (!design)
        return;
    if (!_activityFormatSheet)
        makeActivityFormatSheet();
    // The type is a sum: 2 for using calendar colours plus 1 for colouring the background. Type 3
    // checks the box and selects row 1; type 1 leaves the box unchecked but still shows row 1, in
    // a disabled group, so the choice is remembered.
    const qint64 type = design->calendarColorTextType();
    _useCalendarColorsSwitch->setChecked(type > 1);
    _calendarColorMatrix->selectCellAtRow(type == 1 || type == 3 ? 1 : 0);
    _calendarColorMatrix->setEnabled(type > 1);
    // setChecked does not emit clicked, so loading the switches does not write their values back
    // to the document.
    _insertDateSwitch->setChecked(design->insertActivityDate());
    _insertBlankLineSwitch->setChecked(design->insertActivityBlankLine());
    updateHeaderFontText();
    paintColorButton(_colorButton,
        design->activityHeaderColor() ? design->activityHeaderColor()->toQColor() : QColor(Qt::black));
    _dateHAlignmentControl->setSelectedSegment(int(design->activityHeaderHAlignment()));
    _dateVAlignmentControl->setSelectedSegment(int(design->activityHeaderVAlignment()));
    showSheet(_activityFormatSheet.data());
}

// Stores one change in the document and reloads the activities. Closing the sheet and opening the
// font panel return early, as neither changes the report by itself.
void RBCreateController::activityFormatSheetAction(QObject* sender, qint64 tag)
{
    RBDocument* design = document();
    if (!design || !_activityFormatSheet)
        return;
    switch (tag) {
    // Tag 0 closes the sheet just as the close tag does.
    case 0:
    case FormatCloseTag:
        closeSheet(_activityFormatSheet.data());
        return;
    case FormatInsertDateTag:
        design->setInsertActivityDate(_insertDateSwitch->isChecked());
        break;
    case FormatBlankLineTag:
        design->setInsertActivityBlankLine(_insertBlankLineSwitch->isChecked());
        break;
    case FormatFontTag: {
        // The panel is made once and belongs to the sheet. It has no OK or Cancel button, so a
        // font takes effect through changeFont as soon as it is picked.
        if (!_fontPanel) {
            _fontPanel = new QFontDialog(_activityFormatSheet.data());
            _fontPanel->setOption(QFontDialog::DontUseNativeDialog);
            _fontPanel->setOption(QFontDialog::NoButtons);
            QObject::connect(_fontPanel.data(), &QFontDialog::currentFontChanged, _fontPanel.data(),
                [this](const QFont& font) { changeFont(font); });
        }
        const platform::FontDescriptor header = design->activityHeaderFont();
        if (!header.name.isEmpty()) {
            QFont font = platform::Font::fontWithName(header.name, header.pointSize).qfont();
            // Qt needs a point size above zero, so a header without a usable size is shown at 12.
            font.setPointSizeF(header.pointSize > 0 ? header.pointSize : 12);
            // Without the blocker, setCurrentFont could emit currentFontChanged, and merely
            // opening the panel would write to the document through changeFont.
            const QSignalBlocker quiet(_fontPanel.data());
            _fontPanel->setCurrentFont(font);
        }
        _fontPanel->show();
        _fontPanel->raise();
        return;
    }
    default:
        if (sender == _colorButton) {
            design->setActivityHeaderColor(
                platform::Color::fromQColor(_colorButton->property("wellColor").value<QColor>()));
        } else if (sender == _dateHAlignmentControl) {
            design->setActivityHeaderHAlignment(_dateHAlignmentControl->selectedSegment());
        } else if (sender == _dateVAlignmentControl) {
            design->setActivityHeaderVAlignment(_dateVAlignmentControl->selectedSegment());
        } else if (sender == _useCalendarColorsSwitch || sender == _calendarColorMatrix) {
            // With the box checked and row 1 selected this gives 2 + 1 = 3; with the box unchecked
            // and row 1 selected it gives 1. openActivityFormatSheet takes the sum apart again.
            const qint64 type = (_useCalendarColorsSwitch->isChecked() ? 2 : 0)
                + (_calendarColorMatrix->selectedRow() == 1 ? 1 : 0);
            design->setCalendarColorTextType(type);
            defaults().setInteger(type, CalendarColorTextTypeKey);
            // The text or background choice has an effect to show only while calendar colours are
            // in use, so the group follows the check box.
            _calendarColorMatrix->setEnabled(_useCalendarColorsSwitch->isChecked());
        } else {
            // An unknown sender has changed nothing, so the reload below is skipped.
            return;
        }
    }
    reloadActivities();
}

void RBCreateController::changeFont(const QFont& font)
{
    RBDocument* design = document();
    if (!design)
        return;
    // A QFont whose size was set in pixels reports a point size of -1; 12 is stored in that case.
    const double size = font.pointSizeF() > 0 ? font.pointSizeF() : 12;
    const QString name = font.family();
    design->setActivityHeaderFont(platform::FontDescriptor { name, size });
    // Comes after the document is updated, because the labels are filled from the document's font,
    // not from the argument.
    updateHeaderFontText();
    reloadActivities();
}

// Writes a size without needless zeros, followed by the localized unit.
QString RBCreateController::fontSizeText(double pointSize)
{
    // "%f" gives six decimals, so 10.5 starts as "10.500000" and ends as "10.5", while 12 passes
    // through "12." to "12". Trimming stops at the point, so 100 keeps its own zeros.
    QString text = QString::asprintf("%f", pointSize);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text + miscString(QStringLiteral(" pt"));
}

// Shows the font held by the document. Until the format sheet has been built there are no labels
// to fill, and the method returns.
void RBCreateController::updateHeaderFontText()
{
    const RBDocument* design = document();
    if (!design || !_dateFontText)
        return;
    const platform::FontDescriptor font = design->activityHeaderFont();
    // A header without a font name leaves the name label blank, while the size is still shown.
    _dateFontText->setText(font.name.isEmpty()
            ? QString()
            : platform::Font::fontWithName(font.name, font.pointSize).familyName());
    _dateFontSizeText->setText(fontSizeText(font.pointSize));
}
