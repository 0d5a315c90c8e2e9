/*
 * Runs the fields drawer: four tabs over the field lists, an outline, a description and an Insert
 * button. Choosing a tab sets the mode, stores it in the user defaults and gives the model new
 * root lists; expansion states are then restored from the "expanded" flags kept in the records
 * themselves. A field leaves the drawer by Insert, which writes into the text being edited or a
 * new text box, or by a drag, for which writeItems() fills the pasteboard. Fonts, field attributes
 * and address blocks come from the edit controller's window controller when it is an
 * RBContactServer. The widgets must be built before awakeFromNib() runs, as it uses the buttons
 * and the outline.
 */
#include "labelora/shell/RBFieldsController.h"

#include "labelora/canvas/RBEditController.h"
#include "labelora/canvas/RBFieldPasteboardData.h"
#include "labelora/canvas/RBGraphicView.h"
#include "labelora/canvas/RBTextView.h"
#include "labelora/inspector/RBCompImageButton.h"
#include "labelora/inspector/RBFieldCell.h"
#include "labelora/model/RBBarcodeImage.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBGraphicsPasteboardData.h"
#include "labelora/model/RBImage.h"
#include "labelora/model/RBTextArea.h"
#include "labelora/output/RBContactServer.h"
#include "labelora/output/RBFieldLists.h"
#include "labelora/shell/RBDrawerTabLooks.h"
#include "labelora/shell/RBFieldOutlineModel.h"
#include "labelora/shell/RBFieldOutlineView.h"
#include "labelora/shell/RBStringTables.h"

#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/ResizeObserver.h"
#include "platform/appkit/YUpFrames.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageResources.h"
#include "platform/text/Font.h"
#include "platform/text/PasteboardText.h"
#include "platform/text/TextAttributes.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

const QString ModeKey = QStringLiteral("Fields Drawer Mode");
const QString ExpandedKey = QStringLiteral("expanded");
const QString ChildArrayKey = QStringLiteral("childArray");

constexpr int tabY = 8;
constexpr int tabHeight = 22;

// The outline's row of the index counted from the top, open groups' rows included.
int visibleRow(const QTreeView& view, const QModelIndex& index)
{
    int row = 0;
    for (QModelIndex above = view.indexAbove(index); above.isValid(); above = view.indexAbove(above))
        ++row;
    return row;
}

std::shared_ptr<RBImage> namedPictureGraphic(const QString& imageName, qint64 specialType)
{
    auto image = std::make_shared<RBImage>();
    const QImage picture = platform::imageNamed(imageName);
    image->setImage(picture, 0);
    // The graphic takes the picture's own size at the origin, so a 64 by 48 picture gives bounds
    // of 64 by 48.
    image->setBoundsNoOtherChanges(QRectF(QPointF(0, 0), QSizeF(picture.size())));
    image->setSpecialImageType(specialType);
    return image;
}

} // namespace

RBFieldsController::RBFieldsController()
{
    const qint64 stored = platform::UserDefaults::standardUserDefaults().integerForKey(ModeKey);
    // A stored value no tab stands for counts as the sender tab.
    _mode = stored >= SenderMode && stored <= CalendarMode ? stored : SenderMode;
    buildMainView();
    inhibitCellBackground = false;
    _expandingList = false;
    awakeFromNib();
}

RBFieldsController::~RBFieldsController() = default;

void RBFieldsController::buildMainView()
{
    _mainView = std::make_unique<QWidget>();
    _mainView->setGeometry(0, 0, 220, 480);
    // The titles stand in the order of the modes, since a tab's index and its mode are the same
    // number.
    const std::array<QString, 4> titles
        = { RBMiscString(QStringLiteral("Sender")), RBMiscString(QStringLiteral("Recipient")),
              RBMiscString(QStringLiteral("Misc")), RBMiscString(QStringLiteral("Calendar")) };
    for (int i = 0; i < 4; ++i) {
        auto* button = new RBCompImageButton(_mainView.get());
        button->setText(titles[i]);
        // The sender tab starts lit whatever the stored mode is; awakeFromNib() relies on this
        // when it switches to another tab.
        button->setComponentImageString(i == SenderMode ? RBDrawerTabOnLook : RBDrawerTabOffLook);
        // The x position and width hold only until drawerResized() runs. The y position and height
        // stay, because that method reads them back from the first button.
        button->setGeometry(i * 55 - 1, tabY, 55, tabHeight);
        // The main view is the context of the connections, so they end when it is destroyed and
        // cannot call into the controller after that.
        QObject::connect(button, &QAbstractButton::clicked, _mainView.get(),
            [this, button] { fieldsButtonAction(button); });
        _buttons[i] = button;
    }
    _fieldTable = new RBFieldOutlineView(_mainView.get());
    _fieldTable->setHeaderHidden(true);
    _fieldTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _fieldTable->setDragEnabled(true);
    _fieldTable->setDragDropMode(QAbstractItemView::DragOnly);
    _fieldTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    _model = new RBFieldOutlineModel(_fieldTable);
    // A first list so that the model is not empty; showListOfMode() or a tab switch sets the right
    // roots later.
    _model->setRootLists({ &listForMode(SenderMode) });
    _fieldTable->setModel(_model);
    _descriptionText = new QLabel(_mainView.get());
    _descriptionText->setWordWrap(true);
    _descriptionText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    _insertFieldButton = new QPushButton(RBMiscString(QStringLiteral("Insert")), _mainView.get());
    // Stays off until selectionDidChange() finds a selected row that is a field and not a group.
    _insertFieldButton->setEnabled(false);
    _optionsButton = new QPushButton(_mainView.get());
    _optionsButton->setText(QStringLiteral("\u2699"));

    QObject::connect(
        _insertFieldButton, &QPushButton::clicked, _mainView.get(), [this] { insertFieldAction(); });
    QObject::connect(_fieldTable, &QTreeView::expanded, _mainView.get(),
        [this](const QModelIndex& index) { itemDidExpand(index, true); });
    QObject::connect(_fieldTable, &QTreeView::collapsed, _mainView.get(),
        [this](const QModelIndex& index) { itemDidExpand(index, false); });
    // A reset of the model keeps the view's selection model and this connection.
    QObject::connect(_fieldTable->selectionModel(), &QItemSelectionModel::selectionChanged, _mainView.get(),
        [this] { selectionDidChange(); });
}

void RBFieldsController::awakeFromNib()
{
    platform::observeResize(_mainView.get(), _mainView.get(), [this] { drawerResized(); });
    if (_mode >= RecipientMode && _mode <= CalendarMode) {
        const qint64 stored = _mode;
        // The mode goes back to sender first, because fieldsButtonAction() returns early when the
        // tab is already current. Going through it also moves the lit look to the stored tab and
        // reads the custom fields if they are needed.
        _mode = SenderMode;
        fieldsButtonAction(_buttons[stored]);
    } else {
        showListOfMode();
    }
    setTableFontSize();
    _fieldTable->setController(this);
    // Places the controls for the current size, without waiting for a first resize.
    drawerResized();
}

QWidget* RBFieldsController::mainView() const
{
    return _mainView.get();
}

QVariantList& RBFieldsController::listForMode(qint64 mode) const
{
    switch (mode) {
    case RecipientMode:
        return RBFieldsList;
    case MiscMode:
        return RBMiscFieldsList;
    case CalendarMode:
        return RBCalendarFieldsList;
    // Any other mode gives the sender's list. The reference is to the shared list itself, so flags
    // written through the model last from one tab to the next.
    default:
        return RBMyFieldsList;
    }
}

void RBFieldsController::showListOfMode()
{
    QList<QVariantList*> roots { &listForMode(_mode) };
    // Every custom field list entry follows the contact fields.
    if (_mode == RecipientMode)
        roots.append(&RBCustomFieldsList);
    // The reset empties the selection without a selectionChanged signal, and the view forgets its
    // open rows. The description, the Insert button and the expansion therefore have to be brought
    // up to date by hand, in this order after the reset.
    _model->setRootLists(roots);
    selectionDidChange();
    expandList();
    updateMinimumWidth();
}

// The drawer is never narrower than its four tabs at their narrowest, each
// showing its whole title, nor than its longest field name needs.
void RBFieldsController::updateMinimumWidth()
{
    // A drawer width of 0 gives the smallest padding, 5. With a widest title of 52 each tab is 57
    // wide, the last starts at 3 * 57 - 1 = 170, and the four need 227.
    const TabLayout narrowest = tabLayout({ _buttons[0]->titleWidth(), _buttons[1]->titleWidth(),
                                              _buttons[2]->titleWidth(), _buttons[3]->titleWidth() },
        0);
    _mainView->setMinimumWidth(
        std::max(int(std::ceil(narrowest.x[3] + narrowest.width)), widthForFieldNames()));
}

int RBFieldsController::widthForFieldNames() const
{
    const QFontMetricsF metrics(_fieldTable->font());
    const QStyle* style = _fieldTable->style();
    // The margin Qt's common style leaves on both sides of an item's text: a focus margin of 2
    // makes 2 * (2 + 1) = 6.
    const double textMargins
        = 2.0 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, _fieldTable) + 1);
    // A row's cell starts one indentation per level in; its chip and text end
    // 13 points short of the scroll view's edge (see RBFieldCell).
    double table = 0;
    // A std::function, so that the lambda can call itself for nested groups. With an indentation
    // of 20, a field one level down with 120 of text and margins of 6 needs 40 + 120 + 6 + 13 =
    // 179.
    const std::function<void(const QVariantList&, int)> visit = [&](const QVariantList& list, int depth) {
        for (const QVariant& entry : list) {
            const QVariantMap record = entry.toMap();
            const double text
                = metrics.horizontalAdvance(record.value(QStringLiteral("fieldName")).toString());
            table = std::max(table, _fieldTable->indentation() * (depth + 1) + text + textMargins + 13);
            visit(record.value(ChildArrayKey).toList(), depth + 1);
        }
    };
    // All lists are measured, not just the one shown, so that the width needed for names does not
    // depend on the current tab.
    for (const qint64 mode : { SenderMode, RecipientMode, MiscMode, CalendarMode })
        visit(listForMode(mode), 0);
    visit(RBCustomFieldsList, 0);
    // Room for the scroll bar is counted even when the list is short enough to do without one.
    table += style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, _fieldTable);
    const int scrollerX = 8;
    return int(std::ceil(table)) + 2 * scrollerX;
}

void RBFieldsController::setTableFontSize()
{
    // The cell is made once and belongs to the outline; calling this again reuses it.
    if (!_fieldCell)
        _fieldCell = new RBFieldCell(_fieldTable);
    _fieldTable->setItemDelegate(_fieldCell);
    // Eleven pixels, as the 15-pixel rows and their chips are made for.
    QFont font = platform::Font::systemFontOfSize(11).qfont();
    // Replaces the point size, so the text does not grow with the screen's resolution while the
    // rows stay 15 pixels high.
    font.setPixelSize(11);
    _fieldTable->setFont(font);
    _fieldTable->setUniformRowHeights(true);
    _fieldTable->setStyleSheet(QStringLiteral("QTreeView::item { height: 15px; }"));
    _fieldTable->viewport()->update();
    // Comes last because the field names are measured in the outline's font, which has just
    // changed.
    updateMinimumWidth();
}

void RBFieldsController::fieldsButtonAction(const QObject* sender)
{
    // A sender that is none of the other three buttons counts as the sender tab.
    qint64 mode = SenderMode;
    if (sender == _buttons[RecipientMode])
        mode = RecipientMode;
    else if (sender == _buttons[MiscMode])
        mode = MiscMode;
    else if (sender == _buttons[CalendarMode])
        mode = CalendarMode;
    if (mode == _mode)
        return;
    // The old tab must be dimmed while _mode still names it.
    _buttons[_mode]->setComponentImageString(RBDrawerTabOffLook);
    _mode = mode;
    _buttons[_mode]->setComponentImageString(RBDrawerTabOnLook);
    platform::UserDefaults::standardUserDefaults().setInteger(_mode, ModeKey);
    // Has to precede showListOfMode(), which takes the custom list's entries as rows. The read is
    // tried again on each switch to this tab for as long as the list is empty.
    if (_mode == RecipientMode && RBCustomFieldsList.isEmpty())
        readAddressBookFields();
    showListOfMode();
}

void RBFieldsController::expandList()
{
    // expand() makes the view report each opened row to itemDidExpand(). Without this flag the
    // first report would save the state of all rows, and groups still waiting to be opened would
    // be stored as closed.
    _expandingList = true;
    const QVariantList& list = listForMode(_mode);
    for (int row = int(list.size()) - 1; row >= 0; --row) {
        if (list[row].toMap().value(ExpandedKey).toBool())
            _fieldTable->expand(_model->rootIndex(&list, row));
    }
    // The custom list is among the model's roots in recipient mode only, so its rows can be found
    // only then. As above, just the top-level rows are reopened.
    if (_mode == RecipientMode) {
        for (int row = 0; row < RBCustomFieldsList.size(); ++row) {
            if (RBCustomFieldsList[row].toMap().value(ExpandedKey).toBool())
                _fieldTable->expand(_model->rootIndex(&RBCustomFieldsList, row));
        }
    }
    _expandingList = false;
}

void RBFieldsController::saveExpandedList()
{
    // Each top-level row gets the flag, fields as well as groups; for a field it is simply false.
    for (QVariantList* list : _model->rootLists()) {
        for (int row = 0; row < list->size(); ++row) {
            const QModelIndex index = _model->rootIndex(list, row);
            _model->setRecordValue(index, ExpandedKey, _fieldTable->isExpanded(index));
        }
    }
}

void RBFieldsController::itemDidExpand(const QModelIndex& index, bool expanded)
{
    // Written for the row itself first, as this also covers a nested group, which
    // saveExpandedList() does not visit.
    _model->setRecordValue(index, ExpandedKey, expanded);
    if (!_expandingList)
        saveExpandedList();
}

void RBFieldsController::willDisplayCell(const QModelIndex& index, bool selected)
{
    if (!_fieldCell || !index.isValid())
        return;
    // Works once: writeItems() sets the flag when it puts text on the pasteboard, and the next row
    // to be drawn goes without its chip and clears it.
    if (inhibitCellBackground) {
        _fieldCell->setShowImages(false);
        inhibitCellBackground = false;
        return;
    }
    // Only the first entry of this list can open into a block. For the other two modes the
    // reference is not used, as the test below rules them out.
    const QVariantList& reference = _mode == SenderMode ? RBMyFieldsList : RBFieldsList;
    bool block = false;
    if (!reference.isEmpty() && (_mode == SenderMode || _mode == RecipientMode)) {
        const QModelIndex first = _model->rootIndex(&reference, 0);
        // An open first group is visible row 0 and its n children are rows 1 to n. With 4
        // children, rows 0 to 4 count as the block and row 5 gets the field look again.
        block = _fieldTable->isExpanded(first) && visibleRow(*_fieldTable, index) <= _model->rowCount(first);
    }
    // Recipient block rows use a second set of pictures, such as "BlockLeft1" in place of
    // "BlockLeft".
    const QString suffix = block && _mode == RecipientMode ? QStringLiteral("1") : QString();
    const QString left = block ? QStringLiteral("BlockLeft") : QStringLiteral("FieldLeft");
    const QString middle = block ? QStringLiteral("BlockMiddle") : QStringLiteral("FieldMiddle");
    const QString right = block ? QStringLiteral("BlockRight") : QStringLiteral("FieldRight");
    _fieldCell->setImageLeft(platform::imageNamed(left + suffix), platform::imageNamed(middle + suffix),
        platform::imageNamed(right + suffix));
    // Selected rows and groups are drawn without a chip; this is also why row 0 of a block, the
    // group itself, shows none.
    _fieldCell->setShowImages(!selected && !_model->isExpandable(index));
}

void RBFieldsController::selectionDidChange()
{
    const QModelIndexList rows
        = _fieldTable->selectionModel() ? _fieldTable->selectionModel()->selectedRows() : QModelIndexList();
    // With several rows selected, the first one alone decides the description and the button. A
    // group can show a description but cannot be inserted.
    const QModelIndex row = rows.isEmpty() ? QModelIndex() : rows.first();
    _descriptionText->setText(
        row.isValid() ? _model->record(row).value(QStringLiteral("fieldDesc")).toString() : QString());
    _insertFieldButton->setEnabled(row.isValid() && !_model->isExpandable(row));
}

RBContactServer* RBFieldsController::contactServer() const
{
    // Null without an edit controller, or when its window controller is no contact server. Callers
    // check for this and go on with an empty attribute, no font or no block.
    return _editController ? dynamic_cast<RBContactServer*>(_editController->windowController()) : nullptr;
}

void RBFieldsController::insertFieldAction()
{
    const QModelIndexList rows = _fieldTable->selectionModel()->selectedRows();
    if (!_editController || rows.isEmpty() || _model->isExpandable(rows.first()))
        return;
    const QString name = _model->record(rows.first()).value(QStringLiteral("fieldName")).toString();
    RBContactServer* server = contactServer();
    const QVariantMap attribute = server ? server->fieldAttributeForFieldString(name) : QVariantMap();
    // The text inserted is the field's name; the attribute on it is what marks it as a merge
    // field.
    const platform::AttributedString field(name, { { ABSFieldAttributeName, attribute } });
    if (RBTextView* textView = textViewForInsertion()) {
        textView->insertText(field);
        return;
    }
    // Nothing to write into: the field comes in a text box of its own, where new graphics go.
    auto box = std::make_shared<RBTextArea>();
    box->setContents(field);
    // The huge width keeps the name on one line while it is measured. The box is then made half as
    // wide again: a line of 80 by 14 gives a box of 120 by 14.
    const QSizeF line = box->requiredSize(1000000);
    box->setBounds(QRectF(QPointF(0, 0), QSizeF(1.5 * line.width(), line.height())));
    _editController->insertGraphic(box, false);
}

RBTextView* RBFieldsController::textViewForInsertion() const
{
    // The caller must have checked _editController, which is used here without a test. Text
    // already being edited wins over a selected text box.
    if (auto* textView = dynamic_cast<RBTextView*>(_editController->editorView()))
        return textView;
    // One selected text box takes the field at its end.
    RBGraphicView* canvas = _editController->selectedGraphicView();
    const QList<RBGraphicRef> selected = canvas ? canvas->selectedGraphics(false) : QList<RBGraphicRef>();
    // With no graphic, several, or one that is not a text box, null is returned and the caller
    // makes a new box.
    if (selected.size() != 1 || !selected.front()->isTextBox())
        return nullptr;
    // This method can change the state of the canvas: it opens the box for editing, and only then
    // is there an editor view to ask for.
    canvas->startEditingGraphic(selected.front(), nullptr, false);
    auto* textView = dynamic_cast<RBTextView*>(_editController->editorView());
    // An empty range at the end is an insertion point, so nothing is replaced: 12 characters give
    // the range (12, 0).
    if (textView)
        textView->setSelectedRange(platform::makeRange(textView->string().size(), 0));
    return textView;
}

void RBFieldsController::chooseMeAction()
{
    if (_editController && _editController->windowController())
        _editController->windowController()->selectPrefPaneNamed(QStringLiteral("MePrefs"));
}

bool RBFieldsController::validateMenuItem(const QString& action) const
{
    if (action == QLatin1String("chooseMeAction:"))
        return true;
    // Custom fields are listed under the recipient tab alone, so reading them is offered only
    // there.
    if (action == QLatin1String("readAddressBookFields:"))
        return _mode == RecipientMode;
    return false;
}

int RBFieldsController::barcodeTypeForPropertyName(const QString& propertyName)
{
    static const QHash<QString, int> types = {
        { QStringLiteral("kRBCode39Property"), RBBarcodeImage::Code39 },
        { QStringLiteral("kRBCode128Property"), RBBarcodeImage::Code128 },
        { QStringLiteral("kRBCode39ExtendedProperty"), RBBarcodeImage::Code39Extended },
        { QStringLiteral("kRBInterleaved2of5Property"), RBBarcodeImage::Interleaved2of5 },
        { QStringLiteral("kRBIndustrial2of5Property"), RBBarcodeImage::Industrial2of5 },
        { QStringLiteral("kRBUPCAProperty"), RBBarcodeImage::UPCA },
        { QStringLiteral("kRBUPCEProperty"), RBBarcodeImage::UPCE },
        { QStringLiteral("kRBEAN13Property"), RBBarcodeImage::EAN13 },
        { QStringLiteral("kRBEAN8Property"), RBBarcodeImage::EAN8 },
        { QStringLiteral("kRBPOSTNETProperty"), RBBarcodeImage::POSTNET },
        { QStringLiteral("kRBModifiedPlesseyProperty"), RBBarcodeImage::ModifiedPlessey },
        { QStringLiteral("kRBModifiedPlesseyHexProperty"), RBBarcodeImage::ModifiedPlesseyHex },
        { QStringLiteral("kRBCodabarProperty"), RBBarcodeImage::Codabar },
        { QStringLiteral("kRBRoyalMailProperty"), RBBarcodeImage::RoyalMail },
        { QStringLiteral("kRBPLANETProperty"), RBBarcodeImage::PLANET },
        { QStringLiteral("kRBJapanPostProperty"), RBBarcodeImage::JapanPost },
    };
    // An unknown name gives POSTNET, so callers always have a type to build a barcode from.
    return types.value(propertyName, RBBarcodeImage::POSTNET);
}

std::shared_ptr<RBBarcodeImage> RBFieldsController::barcodeImageForPropertyName(const QString& propertyName)
{
    const int type = barcodeTypeForPropertyName(propertyName);
    auto barcode = std::make_shared<RBBarcodeImage>(type);
    // A barcode of the fields drawer is a merge field: it shows each record's ZIP code.
    barcode->setBarcodeDataSource(RBBarcodeImage::AddressBookFieldDataSource);
    // The bounds start at the origin and take the barcode's own size; the place is settled where
    // it is dropped.
    barcode->setBoundsNoOtherChanges(QRectF(QPointF(0, 0), barcode->barcodeImageSize()));
    return barcode;
}

std::shared_ptr<RBTextArea> RBFieldsController::textObjForPreformattedFieldStr(const QString& fieldName) const
{
    RBContactServer* server = contactServer();
    return server ? server->textObjForPreformattedFieldStr(fieldName) : nullptr;
}

std::optional<platform::FontDescriptor> RBFieldsController::selectedFont() const
{
    RBContactServer* server = contactServer();
    return server ? server->selectedFont() : std::nullopt;
}

bool RBFieldsController::writeItems(const QModelIndexList& items, platform::Pasteboard& pasteboard)
{
    // Only the first item is written. A group is refused before the pasteboard is touched.
    if (items.isEmpty() || _model->isExpandable(items.first()))
        return false;
    const QVariantMap item = _model->record(items.first());
    const QString name = item.value(QStringLiteral("fieldName")).toString();
    const QString property = item.value(QStringLiteral("propertyName")).toString();

    RBGraphicRef graphic;
    // Three outcomes follow: barcodes and address blocks go as a graphic alone, pictures as a
    // graphic and text, and all other fields as text alone.
    bool withText = true;
    // The type is tested before the property name, so a record of type 12 is a barcode whatever
    // its name.
    if (item.value(QStringLiteral("propertyType")).toLongLong() == 12) {
        graphic = barcodeImageForPropertyName(property);
        withText = false;
    } else if (property == QLatin1String("kRBPreformattedAddressProperty")) {
        graphic = textObjForPreformattedFieldStr(name);
        withText = false;
    } else if (property == QLatin1String("kABSPictureProperty")) {
        // The same property stands for the user's own picture under the sender tab and for the
        // contact's under the others.
        graphic = _mode == SenderMode ? namedPictureGraphic(QStringLiteral("PictureMe"), RBImage::MeImage)
                                      : namedPictureGraphic(QStringLiteral("Picture"), RBImage::ContactImage);
    } else if (property == QLatin1String("kABSIdentityLogoProperty")) {
        graphic = namedPictureGraphic(QStringLiteral("PictureLogo"), RBImage::LogoImage);
    } else if (property == QLatin1String("kABSIdentitySignatureProperty")) {
        graphic = namedPictureGraphic(QStringLiteral("PictureSignature"), RBImage::SignatureImage);
    }

    // Reached with an address block when there is no contact server to supply it. Returning here
    // leaves the pasteboard as it was.
    if (!graphic && !withText)
        return false;
    QStringList types;
    if (graphic)
        types.append(RBGraphicsPboardType);
    if (withText)
        types << platform::RTFDPboardType << ABSFieldPboardType;
    pasteboard.declareTypes(types);
    // The graphic travels as a layer of one, in the document's own format for copied graphics.
    if (graphic)
        pasteboard.setData(RBDocument::dataForGraphics(RBLayer { graphic }), RBGraphicsPboardType);
    if (withText) {
        const std::optional<platform::FontDescriptor> font = selectedFont();
        QVariantMap attributes;
        if (font)
            attributes.insert(platform::FontAttributeName, platform::Font(*font).attributeValue());
        // The text goes out twice: as rich text with the name in the selected font, and as a field
        // run that carries the merge attribute for the same characters. For "City" the run is (0,
        // 4).
        pasteboard.setData(platform::archivedAttributedString(platform::AttributedString(name, attributes)),
            platform::RTFDPboardType);
        RBContactServer* server = contactServer();
        const QVariantMap field = server ? server->fieldAttributeForFieldString(name) : QVariantMap();
        pasteboard.setData(fieldPasteboardData({ RBFieldRun { platform::makeRange(0, name.size()), field } }),
            ABSFieldPboardType);
        inhibitCellBackground = true;
    }
    return true;
}

RBFieldsController::TabLayout RBFieldsController::tabLayout(
    const std::array<double, 4>& titleWidths, double drawerWidth)
{
    // All tabs share the width of the widest title, taken in whole pixels.
    qint64 widest = 0;
    for (double width : titleWidths)
        widest = std::max(widest, qint64(width));
    // A quarter of the space left over, plus 1, but at least 5. In a drawer of 220 with a widest
    // title of 50 this is 20 / 4 + 1 = 6, so tabs are 56 wide and start at -1, 55, 111 and 167.
    const qint64 pad = qint64(std::max((drawerWidth - 4.0 * double(widest)) * 0.25 + 1, 5.0));
    TabLayout layout;
    layout.width = double(widest + pad);
    for (int i = 0; i < 4; ++i)
        layout.x[i] = i * layout.width - 1;
    return layout;
}

void RBFieldsController::drawerResized()
{
    const double width = _mainView->width();
    const double height = _mainView->height();
    const TabLayout tabs = tabLayout({ _buttons[0]->titleWidth(), _buttons[1]->titleWidth(),
                                         _buttons[2]->titleWidth(), _buttons[3]->titleWidth() },
        width);
    const int y = _buttons[0]->y();
    const int buttonHeight = _buttons[0]->height();
    for (int i = 0; i < 4; ++i)
        _buttons[i]->setGeometry(int(tabs.x[i]), y, int(tabs.width), buttonHeight);
    const QRect scroller = _fieldTable->geometry();
    // A new outline still sits at x 0, so the margin of 8 is used; later calls find that margin in
    // its geometry and keep it.
    const int scrollerX = scroller.width() > 0 && scroller.x() > 0 ? scroller.x() : 8;
    const int scrollerWidth = int(width) - 2 * scrollerX;
    // Frames are given from the bottom edge up. The outline leaves 136 below it and 80 above,
    // which add up to the 216: in a drawer 480 high it is 264 high and starts 80 from the top.
    _fieldTable->setGeometry(
        platform::frameFromYUp(QRectF(scrollerX, 136, scrollerWidth, height - 216), height).toRect());
    _descriptionText->setGeometry(
        platform::frameFromYUp(QRectF(scrollerX, 48, scrollerWidth, 80), height).toRect());
    _insertFieldButton->setGeometry(platform::frameFromYUp(QRectF(scrollerX, 12, 80, 26), height).toRect());
    // Measured from the right edge, so this button follows the drawer's width while Insert stays
    // at the left.
    _optionsButton->setGeometry(
        platform::frameFromYUp(QRectF(width - scrollerX - 30, 12, 30, 26), height).toRect());
}
