/*
 * Shows what the selected barcodes have in common and writes the user's changes back to each of
 * them. The update method runs from model to controls: a value shared by all barcodes is shown, a
 * differing one leaves its control blank or mixed. The action method runs the other way, with the
 * sending control deciding which property is set on every selected barcode. Popup items carry the
 * field index as their tag, which is how both directions translate between a menu item and the
 * model.
 */
#include "labelora/inspector/HUDBarcodePanel.h"

#include "labelora/inspector/HUDPopUpButton.h"
#include "labelora/inspector/HUDRadioButton.h"
#include "labelora/inspector/HUDSmallButton.h"
#include "labelora/inspector/HUDTextField.h"
#include "labelora/inspector/HUDWindowController.h"
#include "labelora/inspector/RBCompImageButton.h"
#include "labelora/model/RBBarcodeImage.h"

#include <QWidget>

#include <optional>

namespace {

// Graphics of other kinds are skipped, so a mixed selection still works for its barcodes. The
// pointers are borrowed from the selection and must not be kept beyond it.
QList<RBBarcodeImage*> barcodes(const QList<RBGraphicRef>& graphics)
{
    QList<RBBarcodeImage*> result;
    for (const RBGraphicRef& graphic : graphics)
        if (auto* barcode = dynamic_cast<RBBarcodeImage*>(graphic.get()))
            result.append(barcode);
    return result;
}

// The value all barcodes share, or none.
template <typename Value>
std::optional<Value> common(const QList<RBBarcodeImage*>& all, Value (*of)(const RBBarcodeImage&))
{
    // An empty list has no shared value, and this check also protects the access to the first
    // element below.
    if (all.isEmpty())
        return std::nullopt;
    // The getter is a plain function pointer, so callers can pass only lambdas without captures
    // and have to name the value type themselves.
    const Value first = of(*all.front());
    for (const RBBarcodeImage* barcode : all)
        if (of(*barcode) != first)
            return std::nullopt;
    return first;
}

void selectIndex(HUDPopUpButton* popup, const std::optional<qint64>& index)
{
    // Without a common index, null is passed in place of an item, so no single barcode's field is
    // presented as that of all.
    popup->selectItem(index ? popup->itemWithTag(*index) : nullptr);
}

} // namespace

HUDBarcodePanel::HUDBarcodePanel(HUDWindowController& inspector, QWidget* view)
    : QObject(view)
    , _inspector(inspector)
{
    const std::array<const char*, 3> titles { "Typed:", "Import:", "Address:" };
    for (int source = 0; source < 3; ++source) {
        auto* button = new HUDRadioButton(QString::fromLatin1(titles[std::size_t(source)]), view);
        // Qt would otherwise make radio buttons under one parent exclusive and refuse to uncheck
        // the checked one. The panel must be able to show all three off or mixed, so it keeps them
        // exclusive itself in the action method.
        button->setAutoExclusive(false);
        button->setGeometry(6, 6 + 26 * source, 96, 18);
        connect(button, &QAbstractButton::clicked, this, [this, button] { action(button); });
        _sourceButtons[std::size_t(source)] = button;
    }
    _barcodeManualText = new HUDTextField(view);
    _barcodeManualText->setGeometry(104, 5, 88, 20);
    // The inspector can run this action on its own, as well as the Return key and the "Set"
    // button; all three end in the same branch.
    _inspector.registerTextField(_barcodeManualText, [this] { action(_barcodeManualText); });
    connect(_barcodeManualText, &QLineEdit::returnPressed, this, [this] { action(_barcodeManualText); });
    _barcodeEnterButton = makeHUDSmallButton(QStringLiteral("Set"), view, QRect(196, 6, 30, 18));
    connect(_barcodeEnterButton, &QAbstractButton::clicked, this, [this] { action(_barcodeEnterButton); });
    _barcodeImportPopup = new HUDPopUpButton(false, view);
    _barcodeImportPopup->setGeometry(104, 31, 122, 20);
    // The tag equals the model's field index, so the titles can change without affecting the
    // lookup.
    for (qint64 index = 0; index < RBBarcodeImage::importFieldCount; ++index)
        _barcodeImportPopup->addItemWithTitle(RBBarcodeImage::importFieldStr(index), index);
    _barcodeImportPopup->setAction([this](QAction*) { action(_barcodeImportPopup); });
    _barcodeZipPopup = new HUDPopUpButton(false, view);
    _barcodeZipPopup->setGeometry(104, 57, 122, 20);
    for (qint64 index = 0; index < RBBarcodeImage::addressBookFieldCount; ++index)
        _barcodeZipPopup->addItemWithTitle(RBBarcodeImage::addressBookFieldStr(index), index);
    _barcodeZipPopup->setAction([this](QAction*) { action(_barcodeZipPopup); });
}

void HUDBarcodePanel::update()
{
    if (_inspector.toolTag() != HUDWindowController::BarcodeToolTag || !_inspector.graphicView()
        || _inspector.selectedGraphics().isEmpty())
        return;
    const QList<RBBarcodeImage*> all = barcodes(_inspector.selectedGraphics());
    // 1. On, mixed or off by how many use each source.
    for (int source = 0; source < 3; ++source) {
        // With three barcodes, two typed and one imported, the counts are 2, 1 and 0: the first
        // two buttons are mixed and the third is off. Without any barcode the test for more than 0
        // keeps all buttons off, although 0 equals the size of the list.
        qsizetype using_ = 0;
        for (const RBBarcodeImage* barcode : all)
            using_ += barcode->barcodeDataSource() == source ? 1 : 0;
        HUDRadioButton* button = _sourceButtons[std::size_t(source)];
        button->setChecked(using_ > 0 && using_ == all.size());
        button->setMixed(using_ > 0 && using_ < all.size());
    }
    // 2.-3.
    const auto data = common<QString>(
        all, [](const RBBarcodeImage& b) { return b.barcodeDataString().value_or(QString()); });
    // A barcode without data counts as one with empty text. Differing texts leave the field empty.
    _barcodeManualText->setText(data.value_or(QString()));
    selectIndex(_barcodeImportPopup,
        common<qint64>(all, [](const RBBarcodeImage& b) { return b.importFieldIndex(); }));
    selectIndex(_barcodeZipPopup,
        common<qint64>(all, [](const RBBarcodeImage& b) { return b.addressBookFieldIndex(); }));
}

void HUDBarcodePanel::action(QObject* sender)
{
    // A click on a source settles the choice for the whole selection, so the clicked button goes
    // on, the others go off and the mixed marks disappear. Other senders match none of the buttons
    // and leave them untouched.
    for (int source = 0; source < 3; ++source)
        if (sender == _sourceButtons[std::size_t(source)])
            for (int other = 0; other < 3; ++other) {
                _sourceButtons[std::size_t(other)]->setChecked(other == source);
                _sourceButtons[std::size_t(other)]->setMixed(false);
            }
    for (RBBarcodeImage* barcode : barcodes(_inspector.selectedGraphics())) {
        if (sender == _sourceButtons[0]) {
            barcode->setBarcodeDataSource(RBBarcodeImage::TypedDataSource);
        } else if (sender == _sourceButtons[1]) {
            barcode->setBarcodeDataSource(RBBarcodeImage::ImportFieldDataSource);
        } else if (sender == _sourceButtons[2]) {
            barcode->setBarcodeDataSource(RBBarcodeImage::AddressBookFieldDataSource);
            // Existing data is kept; only a barcode with none gets its dummy text, asked for after
            // the source has been switched.
            if (barcode->barcodeDataString().value_or(QString()).isEmpty())
                barcode->setBarcodeDataString(barcode->dummyDataString());
        } else if (sender == _barcodeManualText || sender == _barcodeEnterButton) {
            // The barcode returns the text it kept, which can differ from what was entered. It is
            // written back to the field, but not when the timer invoked the change, because that
            // would replace the text while the user is still typing.
            const std::optional<QString> kept = barcode->setBarcodeDataString(_barcodeManualText->text());
            if (!_inspector.textChangeInvokedByTimer())
                _barcodeManualText->setText(kept.value_or(QString()));
            // New data can change the image's size, so the bounds follow it with the top left
            // corner fixed. An empty size leaves the bounds as they are.
            const QSizeF size = barcode->barcodeImageSize();
            if (!size.isEmpty())
                barcode->setBounds(QRectF(barcode->bounds().topLeft(), size));
        } else if (sender == _barcodeImportPopup) {
            barcode->setImportFieldIndex(platform::menuItemTag(_barcodeImportPopup->selectedItem()));
        } else if (sender == _barcodeZipPopup) {
            barcode->setAddressBookFieldIndex(platform::menuItemTag(_barcodeZipPopup->selectedItem()));
        }
    }
    // Named once after the loop, whatever the number of barcodes changed.
    _inspector.setUndoActionName(QStringLiteral("Change Barcode"));
}
