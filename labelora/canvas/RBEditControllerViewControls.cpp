// The controls around the design canvas: the layer and resolution pop-ups of
// the zoom scroll view, the grid, snapping, alignment guides, rulers and
// ruler units.
#include "labelora/canvas/RBEditController.h"

#include "labelora/canvas/RBGraphicView.h"
#include "labelora/canvas/RBLayersController.h"
#include "labelora/inspector/RBZoomScrollView.h"
#include "labelora/model/RBDocument.h"

#include "platform/appkit/Alert.h"
#include "platform/appkit/RulerView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"

#include <QToolButton>

#include <memory>

namespace {

const QString DisableAlertKey = QStringLiteral("DisableImageResolutionChangeAlert");

// The same three values are spelled out in selectCurrentDpiItem and updateDPIPopupButtonImage. A
// preset added here needs an item and a case there too, or the fixed item indexes no longer match.
bool isPresetDPI(qint64 dpi)
{
    return dpi == 72 || dpi == 150 || dpi == 300;
}

// The first whole number in the title: up to the first decimal digit, then
// the digits that follow; -1 when it has none.
qint64 firstWholeNumber(const QString& title)
{
    qsizetype i = 0;
    while (i < title.size() && !title[i].isDigit())
        ++i;
    qsizetype end = i;
    // Stopping after nine digits keeps the value far inside qint64, so a longer run is cut rather
    // than rejected. In "Faster Drawing (72 dpi)" i stops at 16 and end at 18, which gives 72.
    while (end < title.size() && title[end].isDigit() && end - i < 9)
        ++end;
    bool ok = false;
    const qint64 value = title.mid(i, end - i).toLongLong(&ok);
    return ok ? value : -1;
}

QString dialogString(const QString& key)
{
    return platform::localizedString(key, QStringLiteral("DialogStrings"));
}

} // namespace

// ---- Layer pop-up ----

void RBEditController::updateLayerPopup()
{
    const RBDocument* doc = document();
    if (!doc)
        return;
    _scrollView->removeAllLayerNames();
    // Inserting at 0 reverses the order, so layer i ends up at item count - 1 - i. With 3 layers,
    // layer 2 is item 0 and layer 0 is item 2.
    for (qint64 i = 0; i < doc->layerCount(); ++i)
        _scrollView->insertLayerName(doc->layerNameAtIndex(i), 0);
    _scrollView->selectLayerNameAtIndex(doc->layerCount() - 1 - doc->selectedLayerIndex());
}

void RBEditController::layerPopupAction(qint64 item)
{
    RBDocument* doc = document();
    if (!doc)
        return;
    const qint64 count = doc->layerCount();
    // The edit command shares the pop-up with the layers, so it is handled before the range check.
    // The selection then goes back to the current layer; otherwise the pop-up would go on showing
    // the command.
    if (item == _scrollView->editLayersItemIndex()) {
        if (RBLayersController* palette = RBLayersController::makeSharedPalette()) {
            palette->setDocument(doc);
            palette->setEditController(this);
            palette->showWindow();
        }
        _scrollView->selectLayerNameAtIndex(count - 1 - doc->selectedLayerIndex());
        return;
    }
    if (item < 0 || item >= count)
        return;
    const qint64 layer = count - item - 1;
    // Layer 0 is shown whatever is picked. Picking layer 0 hides the others, while picking a
    // higher one shows them all, not just the picked one.
    doc->showLayerAtIndex(0, true);
    for (qint64 i = 1; i < count; ++i)
        doc->showLayerAtIndex(i, layer != 0);
    deselectAll();
    redrawGraphicViews();
    doc->setSelectedLayerIndex(layer);
    // Comes after setSelectedLayerIndex so that an open palette can pick up the new selection. A
    // missing or hidden palette is not brought up for this.
    if (RBLayersPaletteController && RBLayersPaletteController->windowIsVisible())
        RBLayersPaletteController->updateLayerTableSelection();
}

// ---- Resolution pop-up ----

void RBEditController::updateDpiPopup()
{
    const qint64 dpi = RBCurrentImageDPI;
    // The presets sit at the fixed indexes 0 to 2, and index 3 has an empty title. dpiPopupAction
    // reads the resolution back out of the chosen title, so the dpi must be the first number in
    // it.
    QList<QPair<QString, QString>> items {
        { QStringLiteral("Faster Drawing (72 dpi)"), QStringLiteral("DpiMenuFaster") },
        { QStringLiteral("Fast Drawing (150 dpi)"), QStringLiteral("DpiMenu") },
        { QStringLiteral("Slow Drawing (300 dpi)"), QStringLiteral("DpiMenuSlow") },
        { QString(), QString() },
    };
    // A custom value adds two entries, its own at index 4 and another empty one. The list then has
    // 7 items instead of 5, with "Other..." last in both cases.
    if (!isPresetDPI(dpi)) {
        const QString format
            = platform::localizedString(QStringLiteral("Custom (%d dpi)"), QStringLiteral("Miscellaneous"));
        items.append({ QString(format).replace(QStringLiteral("%d"), QString::number(dpi)),
            QStringLiteral("DpiMenuCustom") });
        items.append({ QString(), QString() });
    }
    items.append({ platform::localizedString(QStringLiteral("Other..."), QStringLiteral("Miscellaneous")),
        QString() });
    _scrollView->setDpiItems(items);
    selectCurrentDpiItem();
    updateDPIPopupButtonImage();
}

void RBEditController::selectCurrentDpiItem()
{
    switch (RBCurrentImageDPI) {
    case 72:
        _scrollView->selectDpiItemAtIndex(0);
        break;
    case 150:
        _scrollView->selectDpiItemAtIndex(1);
        break;
    case 300:
        _scrollView->selectDpiItemAtIndex(2);
        break;
    default:
        // Index 4 is the custom item in a list that updateDpiPopup built for a custom value; in a
        // list built for a preset the same index holds "Other...".
        _scrollView->selectDpiItemAtIndex(4);
        break;
    }
}

void RBEditController::updateDPIPopupButtonImage()
{
    QString image = QStringLiteral("DpiPopupCustom");
    switch (RBCurrentImageDPI) {
    case 72:
        image = QStringLiteral("DpiPopupFaster");
        break;
    case 150:
        image = QStringLiteral("DpiPopup");
        break;
    case 300:
        image = QStringLiteral("DpiPopupSlow");
        break;
    }
    _scrollView->setDpiPopupImages(image, image);
}

void RBEditController::dpiPopupAction(qint64 item)
{
    // The last item is found by count because the list has 5 or 7 entries. It opens the
    // preferences without changing the resolution, so the selection returns to the one in force.
    if (item == _scrollView->numberOfDpiItems() - 1) {
        if (_windowController)
            _windowController->selectPrefPaneNamed(QStringLiteral("DisplayPrefs"));
        selectCurrentDpiItem();
        return;
    }
    const qint64 dpi = firstWholeNumber(_scrollView->dpiItemTitleAtIndex(item));
    if (dpi <= 0) {
        selectCurrentDpiItem();
        return;
    }
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    // Set before the two refreshes, which read it, and before the notification, so that observers
    // find the new value both here and in the defaults.
    RBCurrentImageDPI = dpi;
    selectCurrentDpiItem();
    updateDPIPopupButtonImage();
    defaults.setInteger(dpi, QStringLiteral("Image Quality"));
    platform::NotificationCenter::defaultCenter().postNotification(RBImageQualityChanged);

    if (defaults.boolForKey(DisableAlertKey))
        return;
    showImageResolutionChangeAlert(_windowController ? _windowController->window() : nullptr);
}

void RBEditController::showImageResolutionChangeAlert(QWidget* window)
{
    auto alert = std::make_shared<platform::Alert>();
    // The English sentence is itself the key into the DialogStrings table. A change to the
    // wording, or to the breaks in the long text below, must be made in the table as well for a
    // translation to be found.
    alert->setMessageText(dialogString(QStringLiteral("Image Display Quality changed.")));
    alert->setInformativeText(dialogString(QStringLiteral(
        "This setting controls how detailed images appear when zoomed in and how quickly the software "
        "runs.\r\rThe recommended setting is 150 dpi.\r\rPROBLEM: the software runs slowly.\rSOLUTION: "
        "choose a LOWER dpi setting (72 dpi).\r\rPROBLEM: images appear blurry when zoomed in.\rSOLUTION: "
        "choose a HIGHER dpi setting (150 dpi or 300 dpi). The 300 dpi setting can slow the software "
        "significantly, so use it sparingly.\r\rNote: this setting only affects what you see on the "
        "screen. When you PRINT or EXPORT a page, the Print Quality setting in the Printing preferences is "
        "used. The default Print Quality is 300 dpi.")));
    alert->addButtonWithTitle(dialogString(QStringLiteral("OK")));
    alert->setShowsSuppressionButton(true);
    // The editor may be gone when the sheet ends; the alert holds itself until then.
    alert->beginSheetModalForWindow(
        window, [alert](qint64) { imageResolutionChangeAlertDidEnd(alert->suppressionButtonState()); });
}

void RBEditController::imageResolutionChangeAlertDidEnd(bool suppress)
{
    // Stores true or nothing: an unticked box leaves the default as it was. dpiPopupAction tests
    // the same key before it shows the alert.
    if (suppress)
        platform::UserDefaults::standardUserDefaults().setBool(true, DisableAlertKey);
}

// ---- Grid, guides and rulers ----

bool RBEditController::snapToGrid() const
{
    return _selectedGraphicView && _selectedGraphicView->snapsToGrid();
}

int RBEditController::showsGrid() const
{
    // The mode is 0 for no grid, 1 for above and 2 for below. Without a selected view the answer
    // is 0 as well, so hideGrid then does nothing.
    return _selectedGraphicView ? _selectedGraphicView->showsGrid() : 0;
}

bool RBEditController::rulersAreVisible() const
{
    return _scrollView->rulersVisible();
}

void RBEditController::toggleGridAbove(QObject*)
{
    // Every view flips by its own mode: one showing the grid below goes from 2 to 1, one already
    // at 1 goes to 0. The first view's result is stored, and the other key is cleared so that both
    // are not true at once.
    for (RBGraphicView* view : std::as_const(_graphicViews))
        view->setShowsGrid(view->showsGrid() != 1 ? 1 : 0);
    if (_graphicViews.isEmpty())
        return;
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setBool(_graphicViews.first()->showsGrid() == 1, QStringLiteral("Show Grid"));
    defaults.setBool(false, QStringLiteral("Show Grid Below"));
}

void RBEditController::toggleGridBelow(QObject*)
{
    for (RBGraphicView* view : std::as_const(_graphicViews))
        view->setShowsGrid(view->showsGrid() != 2 ? 2 : 0);
    if (_graphicViews.isEmpty())
        return;
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setBool(false, QStringLiteral("Show Grid"));
    defaults.setBool(_graphicViews.first()->showsGrid() == 2, QStringLiteral("Show Grid Below"));
}

void RBEditController::hideGrid(QObject* sender)
{
    // Switching off goes through the toggle that matches the selected view's mode, since that one
    // takes 1 or 2 back to 0; the other would just move the grid above or below.
    switch (showsGrid()) {
    case 1:
        toggleGridAbove(sender);
        break;
    case 2:
        toggleGridBelow(sender);
        break;
    }
}

// This overload flips the setting, while the const one without arguments reads it from the
// selected view. The default is taken from the first view after the flip.
void RBEditController::snapToGrid(QObject*)
{
    for (RBGraphicView* view : std::as_const(_graphicViews))
        view->setSnapsToGrid(!view->snapsToGrid());
    if (!_graphicViews.isEmpty())
        platform::UserDefaults::standardUserDefaults().setBool(
            _graphicViews.first()->snapsToGrid(), QStringLiteral("Snap To Grid"));
}

void RBEditController::drawAlignmentGuides(QObject*)
{
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    const QString key = QStringLiteral("Draw Dynamic Guides");
    defaults.setBool(!defaults.boolForKey(key), key);
}

void RBEditController::toggleRulers(QObject*)
{
    _scrollView->setRulersVisible(!_scrollView->rulersVisible());
    scrollerFrameChanged();
    if (_scrollView->rulersVisible())
        scrollerFrameChanged();
}

void RBEditController::changeDisplayUnits()
{
    // Points stands for any stored value other than 0 or 1.
    QString units = QStringLiteral("Points");
    switch (platform::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("Units Type"))) {
    case 0:
        units = QStringLiteral("Inches");
        break;
    case 1:
        units = QStringLiteral("Centimeters");
        break;
    }
    _scrollView->horizontalRulerView()->setMeasurementUnits(units);
    _scrollView->verticalRulerView()->setMeasurementUnits(units);
}
