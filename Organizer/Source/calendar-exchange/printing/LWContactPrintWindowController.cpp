/*
 * A toolbar picks the product and a radio matrix picks whose contacts to use. runModal blocks
 * until one of the two buttons ends the modal loop, and only Continue turns both choices into a
 * work order for the launcher. A single table ties toolbar identifiers, images, labels and order
 * types together, so the toolbar callbacks and orderType cannot disagree. The contact sources are
 * read after the loop ends, so they must be set by then.
 */
#include "Organizer/Source/calendar-exchange/printing/LWContactPrintWindowController.h"

#include "Organizer/Source/shell/LWLabeloraLauncher.h"
#include "Organizer/Source/shell/LWWorkOrder.h"
#include "frameworks/QKDataModel/QKGroup.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "platform/appkit/ModalWindow.h"
#include "platform/appkit/RadioMatrix.h"
#include "platform/foundation/StringTable.h"
#include "platform/graphics/ImageResources.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

const QString LWCPWCLabelsIdentifier = QStringLiteral("LWCPWCLabelsIdentifier");
const QString LWCPWCEnvelopesIdentifier = QStringLiteral("LWCPWCEnvelopesIdentifier");
const QString LWCPWCLettersIdentifier = QStringLiteral("LWCPWCLettersIdentifier");
const QString LWCPWCFAXCoversIdentifier = QStringLiteral("LWCPWCFAXCoversIdentifier");
const QString LWCPWCInvoicesIdentifier = QStringLiteral("LWCPWCInvoicesIdentifier");
const QString LWCPWCContactListsIdentifier = QStringLiteral("LWCPWCContactListsIdentifier");

namespace {

// The identifier is held by address, so a row refers to the exported constant itself; label is the
// text's lookup key, not the final text.
struct ContactPrintProduct {
    const QString* identifier;
    const char* image;
    const char* label;
    qint64 orderType;
};

// Row order is the order of the toolbar items. The order types are stored in the rows, so moving a
// row does not change the number sent with its product.
const ContactPrintProduct contactPrintProducts[] = {
    { &LWCPWCLabelsIdentifier, "Label", "Label", 1 },
    { &LWCPWCEnvelopesIdentifier, "Envelope", "Envelope", 2 },
    { &LWCPWCLettersIdentifier, "Letter", "Letter", 3 },
    { &LWCPWCFAXCoversIdentifier, "FAX", "Fax Cover", 4 },
    { &LWCPWCInvoicesIdentifier, "Invoice", "Invoice", 5 },
    { &LWCPWCContactListsIdentifier, "ContactList", "Report", 6 },
};

QString contactPrintText(const char* key)
{
    return platform::localizedString(QString::fromUtf8(key), {});
}

} // namespace

LWContactPrintWindowController::LWContactPrintWindowController(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(contactPrintText("Print Contacts"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    // The order of these texts is a contract with chosenContacts, which switches on the row
    // number: 0 selection, 1 group, 2 address book.
    _printContactsRdo = new platform::RadioMatrix(
        { contactPrintText("Selected contacts"), contactPrintText("Members of the selected group"),
            contactPrintText("Everyone in the selected address book") },
        central);
    layout->addWidget(_printContactsRdo);
    auto* buttons = new QHBoxLayout;
    _cancelButton = new QPushButton(contactPrintText("Cancel"), central);
    _continueButton = new QPushButton(contactPrintText("Continue"), central);
    _continueButton->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(_cancelButton);
    buttons->addWidget(_continueButton);
    layout->addLayout(buttons);
    setCentralWidget(central);
    // Passing this as the context object makes Qt drop the connection when the window goes away,
    // so the lambda cannot run on a dead one.
    connect(_continueButton, &QPushButton::clicked, this, [this] { continueClicked(); });
    connect(_cancelButton, &QPushButton::clicked, this, [this] { cancelClicked(); });

    // The items do nothing themselves: the selection is what counts.
    platform::Responder::addAction(QStringLiteral("doNothing:"), [](QObject*) {});
    _toolbar = std::make_unique<platform::Toolbar>(QStringLiteral("LWCPWCToolbarIdentifier"), this);
    _toolbar->setAutosavesConfiguration(false);
    // The items' action is registered on this window's Responder, so the window offers itself as
    // the place to find it.
    _toolbar->setFirstResponderProvider([this]() -> platform::Responder* { return this; });
    addToolBar(_toolbar->qToolBar());
    // The delegate supplies the items, so it is set before one of them is selected. Labels start
    // out selected, which makes orderType 1 until the user picks another product.
    _toolbar->setDelegate(this);
    _toolbar->setSelectedItemIdentifier(LWCPWCLabelsIdentifier);
}

LWContactPrintWindowController::~LWContactPrintWindowController()
{
    // The toolbar is a member and outlives this destructor body; clearing the delegate keeps it
    // from calling back into a half-destroyed window.
    if (_toolbar)
        _toolbar->setDelegate(nullptr);
}

// Matches the toolbar's selection against the table by string value, so a selected
// LWCPWCInvoicesIdentifier gives 5.
qint64 LWContactPrintWindowController::orderType() const
{
    const QString selected = _toolbar->selectedItemIdentifier();
    for (const ContactPrintProduct& product : contactPrintProducts)
        if (*product.identifier == selected)
            return product.orderType;
    return -1;
}

// Reads the product from the toolbar at the time of the call; only the contacts come from the
// caller.
QVariantMap LWContactPrintWindowController::jvWorkOrderDictionaryForContacts(
    const QKRecordList& contacts) const
{
    return LWWorkOrder::contactOrder(orderType(), contacts);
}

QKRecordList LWContactPrintWindowController::chosenContacts() const
{
    switch (_printContactsRdo->selectedRow()) {
    case 1:
        return _selectedGroup ? _selectedGroup->members() : QKRecordList();
    case 2:
        return _selectedAddressBook ? _selectedAddressBook->people() : QKRecordList();
    // Row 0 lands here, and so does any row number without a case of its own.
    default:
        return _selectedContacts;
    }
}

// Only ends the modal loop; runModal, waiting in it, sees ModalResponseStop and does the actual
// work.
void LWContactPrintWindowController::continueClicked()
{
    platform::ModalWindow::stopModal();
}

void LWContactPrintWindowController::cancelClicked()
{
    platform::ModalWindow::abortModal();
}

void LWContactPrintWindowController::runModal()
{
    const qint64 response = platform::ModalWindow::runModalForWindow(this);
    // The window closes for either answer, but the toolbar and radio matrix are still read below,
    // so it must not be set to delete itself on close.
    close();
    if (response != platform::ModalResponseStop)
        return;
    // Labelora is located (with its notice) before anything is written; an
    // empty list still makes an order, which Labelora opens.
    LWLabeloraLauncher::launchWithWorkOrder(jvWorkOrderDictionaryForContacts(chosenContacts()));
}

QStringList LWContactPrintWindowController::toolbarAllowedItemIdentifiers(platform::Toolbar*)
{
    QStringList identifiers;
    for (const ContactPrintProduct& product : contactPrintProducts)
        identifiers.append(*product.identifier);
    return identifiers;
}

// The default and selectable lists equal the allowed one: every product is in the toolbar from the
// start and can be the selected item.
QStringList LWContactPrintWindowController::toolbarDefaultItemIdentifiers(platform::Toolbar* toolbar)
{
    return toolbarAllowedItemIdentifiers(toolbar);
}

QStringList LWContactPrintWindowController::toolbarSelectableItemIdentifiers(platform::Toolbar* toolbar)
{
    return toolbarAllowedItemIdentifiers(toolbar);
}

// Builds an item from its table row; an identifier without a row gives a null pointer.
std::unique_ptr<platform::ToolbarItem> LWContactPrintWindowController::itemForItemIdentifier(
    platform::Toolbar*, const QString& identifier, bool)
{
    for (const ContactPrintProduct& product : contactPrintProducts) {
        if (*product.identifier != identifier)
            continue;
        auto item = std::make_unique<platform::ToolbarItem>(identifier);
        item->setLabel(
            platform::localizedString(QString::fromUtf8(product.label), QStringLiteral("Toolbar")));
        const QImage image = platform::imageNamed(QString::fromUtf8(product.image));
        // A missing image leaves the item with its label alone instead of an empty icon.
        if (!image.isNull())
            item->setImage(QIcon(QPixmap::fromImage(image)));
        item->setAction(QStringLiteral("doNothing:"));
        return item;
    }
    return nullptr;
}
