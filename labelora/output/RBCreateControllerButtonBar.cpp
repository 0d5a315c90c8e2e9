// The preview's button bar: the control groups each kind of document uses,
// the options pop-up, the copies pop-up with its number sheet and the start
// label fields.
#include "labelora/output/RBCreateController.h"

#include "labelora/model/RBDocument.h"
#include "labelora/output/RBContactServer.h"
#include "labelora/output/RBPreviewLabelSlots.h"
#include "labelora/output/RBRenderingView.h"

#include "platform/appkit/PopUpButton.h"
#include "platform/appkit/Sheet.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace {

// In the copies pop-up an item's tag is the count itself. These two tags mark the items whose
// count must be worked out or asked for.
constexpr qint64 fullSheetTag = 0;
constexpr qint64 otherCountTag = 99999;

QString miscString(const QString& key)
{
    return platform::localizedString(key, QStringLiteral("Miscellaneous"));
}

platform::UserDefaults& defaults()
{
    return platform::UserDefaults::standardUserDefaults();
}

// The strip along the bottom of the preview that draws its bar image behind
// the control groups. The groups stay centred as the bar changes width, and
// start at its left edge when they are wider than the bar.
class PreviewButtonBar : public QWidget {
public:
    using QWidget::QWidget;

    void setControls(QWidget* controls)
    {
        _controls = controls;
        centreControls();
    }
    void centreControls()
    {
        // In a bar 600 wide, controls 390 wide start at 105. For controls 640 wide the difference
        // is negative and the position becomes 0.
        if (_controls)
            _controls->move(std::max(0, (width() - _controls->width()) / 2), 0);
    }

protected:
    void resizeEvent(QResizeEvent*) override { centreControls(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor(236, 236, 236));
        gradient.setColorAt(1, QColor(212, 212, 212));
        painter.fillRect(rect(), gradient);
        painter.setPen(QColor(170, 170, 170));
        painter.drawLine(0, 0, width(), 0);
    }

private:
    QPointer<QWidget> _controls;
};

// The width is a starting value: addQUOMLabelControls widens the group if its layout asks for
// more.
QWidget* controlGroup(QWidget* parent, int width)
{
    auto* group = new QWidget(parent);
    group->resize(width, RBCreateController::buttonBarHeight);
    auto* layout = new QHBoxLayout(group);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(4);
    return group;
}

// The menu becomes the owner only; the caller still has to add the item at its place.
QAction* separator(QMenu* menu)
{
    auto* item = new QAction(menu);
    item->setSeparator(true);
    return item;
}

// removeAction takes the item out of the menu without deleting it. deleteLater frees it once
// control is back in the event loop, so an item whose own handler is still running stays valid
// until then.
void removeItem(platform::PopUpButton* popup, QAction* item)
{
    popup->itemMenu()->removeAction(item);
    item->deleteLater();
}

} // namespace

// Builds each control group once and parks it in the hidden holder; addQUOMLabelControls later
// moves the groups a document needs into the bar. The plain pointers to pop-ups and fields point
// at children of these groups, so they are good as long as the groups are.
void RBCreateController::makeButtonBar()
{
    auto* bar = new PreviewButtonBar(_hiddenViews.get());
    _buttonBar = bar;
    _buttonBar->resize(600, buttonBarHeight);
    _controlsContainer = new QWidget(bar);
    // Has no width until addQUOMLabelControls places groups in it.
    _controlsContainer->resize(0, buttonBarHeight);
    bar->setControls(_controlsContainer.data());

    _numCopiesView = controlGroup(_hiddenViews.get(), 170);
    _numCopiesView->layout()->addWidget(
        new QLabel(miscString(QStringLiteral("Copies:")), _numCopiesView.data()));
    _repeatCountPopup = new platform::PopUpButton(false, _numCopiesView.data());
    // Other methods rely on this order. setupRepeatPopupButton removes the separator right after
    // the full sheet item, and insertNumLabelsInRepeatPopup puts a larger count right after 5.
    _repeatCountPopup->addItemWithTitle(miscString(QStringLiteral("Full Sheet")), fullSheetTag);
    _repeatCountPopup->addItem(separator(_repeatCountPopup->itemMenu()));
    for (qint64 count = 1; count <= 5; ++count)
        _repeatCountPopup->addItemWithTitle(QString::number(count), count);
    _repeatCountPopup->addItem(separator(_repeatCountPopup->itemMenu()));
    _repeatCountPopup->addItemWithTitle(miscString(QStringLiteral("Other\u2026")), otherCountTag);
    _repeatCountPopup->setAction([this](QAction*) { numLabelsAction(); });
    _numCopiesView->layout()->addWidget(_repeatCountPopup);

    _startLabelView = controlGroup(_hiddenViews.get(), 220);
    _startLabelView->layout()->addWidget(
        new QLabel(miscString(QStringLiteral("Start at row")), _startLabelView.data()));
    _startRowField = new QLineEdit(_startLabelView.data());
    _startLabelView->layout()->addWidget(_startRowField);
    _startLabelView->layout()->addWidget(
        new QLabel(miscString(QStringLiteral("column")), _startLabelView.data()));
    _startColumnField = new QLineEdit(_startLabelView.data());
    _startLabelView->layout()->addWidget(_startColumnField);
    for (QLineEdit* field : { _startRowField, _startColumnField }) {
        field->setFixedWidth(36);
        // textEdited reports typing but not setText, so values written by updateLabelSettings or
        // startLabelAction do not come back as edits. Return skips the delay.
        QObject::connect(
            field, &QLineEdit::textEdited, field, [this, field] { controlTextDidChange(field); });
        QObject::connect(field, &QLineEdit::returnPressed, field, [this] { startLabelAction(); });
    }

    _optionsView = controlGroup(_hiddenViews.get(), 130);
    _optionsPopup = new platform::PopUpButton(true, _optionsView.data());
    // The first item is the pop-up's own title; fillOptionsPopup replaces what follows it and
    // leaves this one in place.
    _optionsPopup->addItemWithTitle(miscString(QStringLiteral("Options")));
    _optionsPopup->setAction([this](QAction* item) { optionsAction(platform::menuItemTag(item)); });
    _optionsView->layout()->addWidget(_optionsPopup);

    // Makes a group with a single button. The action is a pointer to a method without arguments,
    // so that the three sheets' buttons can share the code.
    const auto buttonGroup
        = [this](QPointer<QWidget>& group, const QString& title, void (RBCreateController::*action)()) {
              group = controlGroup(_hiddenViews.get(), 140);
              auto* button = new QPushButton(miscString(title), group.data());
              QObject::connect(button, &QPushButton::clicked, button, [this, action] { (this->*action)(); });
              group->layout()->addWidget(button);
          };
    buttonGroup(_envelopeFeedView, QStringLiteral("Envelope Feed\u2026"),
        &RBCreateController::envelopePrintingAction);
    buttonGroup(_contentsButtonView, QStringLiteral("Contents\u2026"),
        &RBCreateController::openActivityContentsSheet);
    buttonGroup(
        _formatButtonView, QStringLiteral("Format\u2026"), &RBCreateController::openActivityFormatSheet);

    // One panel serves for each request; numLabelsAction empties its field before showing it.
    _numLabelsPanel = new QDialog(_hiddenViews.get());
    auto* panelLayout = new QVBoxLayout(_numLabelsPanel.data());
    panelLayout->addWidget(
        new QLabel(miscString(QStringLiteral("Number of copies of each record:")), _numLabelsPanel.data()));
    _numLabelsPanelField = new QLineEdit(_numLabelsPanel.data());
    panelLayout->addWidget(_numLabelsPanelField);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(miscString(QStringLiteral("Cancel")), _numLabelsPanel.data());
    auto* ok = new QPushButton(miscString(QStringLiteral("OK")), _numLabelsPanel.data());
    ok->setDefault(true);
    // Cancel sends 0, and numLabelsPanelAction takes a value only with tag 1.
    QObject::connect(cancel, &QPushButton::clicked, cancel, [this] { numLabelsPanelAction(0); });
    QObject::connect(ok, &QPushButton::clicked, ok, [this] { numLabelsPanelAction(1); });
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    panelLayout->addLayout(buttons);
}

// The paper maker is looked at before the stored label type, so a sheet of one of these three
// makers gets 97 to 99 whatever its labelType says. The names must match exactly, including case.
// Without a document or a labelType the result is 0.
qint64 RBCreateController::labelTypeKind() const
{
    const RBDocument* design = document();
    if (!design)
        return 0;
    const QVariantMap& info = design->dimensionInfo();
    const QString maker = info.value(QStringLiteral("paperManufacturer")).toString();
    if (maker == QLatin1String("DYMO"))
        return 99;
    if (maker == QLatin1String("Seiko"))
        return 98;
    if (maker == QLatin1String("Brother"))
        return 97;
    return info.value(QStringLiteral("labelType")).toLongLong();
}

// The order decides: an activity report or contact list is recognised before the label type is
// read, so it keeps its kind even with type 0. Otherwise 0 means None and a type outside the
// listed ranges, such as 9, means Other.
RBCreateController::Kind RBCreateController::documentKind() const
{
    const RBDocument* design = document();
    const RBContactServer* server = contactServer();
    if (!design)
        return Kind::None;
    if (server && server->isActivityReport())
        return Kind::ActivityReport;
    if (design->fileType() == QLatin1String("QUOM Contact List Format"))
        return Kind::ContactList;
    const qint64 type = labelTypeKind();
    if ((type >= 1 && type <= 4) || (type >= 97 && type <= 99))
        return Kind::LabelSheet;
    if (type == 5 || type == 6)
        return Kind::Envelope;
    if (type == 7 || type == 8)
        return Kind::SinglePage;
    if (type == 17 || type == 18)
        return Kind::DiscLabel;
    return type == 0 ? Kind::None : Kind::Other;
}

void RBCreateController::addQUOMLabelControls(QWidget* view)
{
    if (!_buttonBar || !view)
        return;
    // Only a bar without a parent or in the holder is moved. One that already stands in a preview
    // area stays there until hidePage takes it back.
    if (!_buttonBar->parentWidget() || _buttonBar->parentWidget() == _hiddenViews.get())
        _buttonBar->setParent(view);
    _buttonBar->setGeometry(0, view->height() - buttonBarHeight, view->width(), buttonBarHeight);
    // A change of parent hides the widget, so it must be shown again.
    _buttonBar->show();

    RBDocument* design = document();
    const RBContactServer* server = contactServer();
    const Kind kind = documentKind();
    const bool delivery = server && server->foundDeliveryAddress();
    QList<QWidget*> groups;
    bool options = false;
    switch (kind) {
    case Kind::None:
        break;
    case Kind::ActivityReport:
        // No null check is needed here: documentKind gives None when there is no design.
        if (!design->hasOrganizerWorkOrder())
            groups << _contentsButtonView;
        groups << _formatButtonView;
        options = true;
        break;
    case Kind::ContactList:
        options = true;
        break;
    case Kind::LabelSheet:
        // The order in this list is the order from left to right; the options group is added last.
        groups << _numCopiesView << _startLabelView;
        options = true;
        break;
    case Kind::Envelope:
        groups << _numCopiesView << _envelopeFeedView;
        options = delivery;
        break;
    case Kind::SinglePage:
        groups << _numCopiesView;
        options = delivery;
        break;
    case Kind::DiscLabel:
        groups << _numCopiesView;
        options = true;
        break;
    case Kind::Other:
        options = delivery;
        break;
    }
    if (options)
        groups << _optionsView;
    // Groups left from an earlier kind of document go back to the holder. This comes before the
    // return for None, so that such a document gets an empty bar.
    for (QWidget* group : { _numCopiesView.data(), _startLabelView.data(), _optionsView.data(),
             _envelopeFeedView.data(), _contentsButtonView.data(), _formatButtonView.data() }) {
        if (group && !groups.contains(group)) {
            group->hide();
            group->setParent(_hiddenViews.get());
        }
    }
    if (kind == Kind::None)
        return;
    int width = 0;
    for (QWidget* group : std::as_const(groups)) {
        // A group is never narrower than its controls with their whole texts.
        if (QLayout* layout = group->layout()) {
            // Brings the layout up to date, so that the size hint covers the controls with their
            // present texts.
            layout->activate();
            group->resize(std::max(group->width(), layout->sizeHint().width()), buttonBarHeight);
        }
        // Groups stand side by side without a gap. For a label sheet at the starting widths they
        // lie at 0, 170 and 390, and the container becomes 520 wide.
        group->setParent(_controlsContainer.data());
        group->move(width, 0);
        group->show();
        width += group->width();
    }
    // Without the options pop-up the user could not switch off page numbers or the date, so both
    // are cleared in the design.
    if (options)
        fillOptionsPopup(kind);
    else if (design)
        design->setDrawAuxiliaryInfo(0, false);
    _controlsContainer->resize(width, buttonBarHeight);
    // The bar centres itself only when its own size changes. Here the container's width changed,
    // so the centring is asked for. The cast holds because makeButtonBar stores a PreviewButtonBar
    // in this member.
    static_cast<PreviewButtonBar*>(_buttonBar.data())->centreControls();
    _controlsContainer->show();
    // Comes last, once the copies group is in its place, and makes the pop-up agree with the
    // server's count.
    setupRepeatPopupButton();
}

// The title names what a click will do, so it reads "Hide Layout" while the layout is shown. If
// the pop-up has no item with this tag, nothing happens.
void RBCreateController::layoutItemTitle(qint64 tag, bool shown)
{
    if (QAction* item = _optionsPopup->itemWithTag(tag))
        item->setText(miscString(shown ? QStringLiteral("Hide Layout") : QStringLiteral("Show Layout")));
}

// Rebuilds the menu from the design, the delivery address flag and the user defaults. The tags
// given here are the ones optionsAction acts on, so the two methods must be changed together.
void RBCreateController::fillOptionsPopup(Kind kind)
{
    RBDocument* design = document();
    const RBContactServer* server = contactServer();
    if (!design)
        return;
    const bool delivery = server && server->foundDeliveryAddress();
    const QList<QAction*> items = _optionsPopup->items();
    // Stops at 1 to keep the title item. The list was taken before the loop, so its indexes stay
    // right while items leave the menu.
    for (qsizetype i = items.size() - 1; i >= 1; --i)
        removeItem(_optionsPopup, items[i]);
    QMenu* menu = _optionsPopup->itemMenu();
    const auto add = [this](const QString& title, qint64 tag, bool on) {
        QAction* item = _optionsPopup->addItemWithTitle(title, tag);
        item->setCheckable(true);
        item->setChecked(on);
        return item;
    };
    // Reports share the direction, page number and date items with label sheets, but have a layout
    // setting of their own.
    const bool report = kind == Kind::ContactList || kind == Kind::ActivityReport;
    const bool sheetLike = report || kind == Kind::LabelSheet;
    if (report) {
        // This key stores "show" while the two keys below store "hide". A false value therefore
        // means hidden outlines in reports and shown outlines on labels and disc labels.
        const bool shown = defaults().boolForKey(QStringLiteral("ShowPreviewGridlinesInReport"));
        // Added without a title because layoutItemTitle sets the text, found by the tag.
        add(QString(), 6, false);
        layoutItemTitle(6, shown);
        _optionsPopup->addItem(separator(menu));
        _drawLabelOutlinesInRenderingView = shown;
    } else if (kind == Kind::DiscLabel) {
        const bool shown = !defaults().boolForKey(QStringLiteral("HidePreviewGridlinesInDiscLabels"));
        add(QString(), 8, false);
        layoutItemTitle(8, shown);
        _drawLabelOutlinesInRenderingView = shown;
    } else if (kind == Kind::LabelSheet) {
        const bool shown = !defaults().boolForKey(QStringLiteral("HidePreviewGridlinesInLabels"));
        add(QString(), 7, false);
        layoutItemTitle(7, shown);
        _optionsPopup->addItem(separator(menu));
        _drawLabelOutlinesInRenderingView = shown;
    }
    // Reaches a renderer that already exists. One built later gets the same flag in
    // updateViewWithNewRenderingView.
    if (_renderingView && (report || kind == Kind::DiscLabel || kind == Kind::LabelSheet))
        _renderingView->setDrawLabelOutlines(_drawLabelOutlinesInRenderingView);
    if (sheetLike) {
        // Only 2 means down the columns; a missing direction or another value counts as left to
        // right, as in optionsAction.
        const bool downColumns
            = design->dimensionInfo().value(QStringLiteral("labelDirection")).toLongLong() == 2;
        add(miscString(QStringLiteral("Draw Left to Right")), 15, !downColumns);
        add(miscString(QStringLiteral("Draw Top to Bottom")), 16, downColumns);
        _optionsPopup->addItem(separator(menu));
    }
    if (delivery) {
        // The location has the same number as the item's tag, so at most one item is checked, and
        // none for 0.
        const qint64 location = design->postnetBarcodeLocation();
        add(miscString(QStringLiteral("Barcode Above Address")), 1, location == 1);
        add(miscString(QStringLiteral("Barcode Below Address")), 2, location == 2);
        if (kind == Kind::Envelope) {
            add(miscString(QStringLiteral("Barcode Envelope Lower Right")), 3, location == 3);
            _optionsPopup->addItem(separator(menu));
            const qint64 fim = design->FIMType();
            // The letter and the tag both come from the type: type 3 gives "FIM-C" with tag 103,
            // and optionsAction subtracts the 100 again.
            for (qint64 type = 1; type <= 4; ++type)
                add(QStringLiteral("FIM-") + QChar(u'A' + char16_t(type - 1)), 100 + type,
                    fim != 0 && fim == type);
        }
    }
    if (sheetLike) {
        if (delivery)
            _optionsPopup->addItem(separator(menu));
        // Bit 1 is the page numbers and bit 2 the date, so 3 means both.
        const qint64 bits = design->drawAuxiliaryInfo();
        add(miscString(QStringLiteral("Print Page Numbers")), 4, bits & 1);
        add(miscString(QStringLiteral("Print Today's Date")), 5, bits & 2);
    } else {
        // Kinds without the page number and date items must not keep those bits from an earlier
        // setting, since this menu offers no way to clear them.
        design->setDrawAuxiliaryInfo(0, false);
    }
}

// The tag's range picks the setting: 1 to 3 the barcode, 100 to 104 the FIM type, and the rest the
// layout, direction and auxiliary items. The design is changed first and the renderer then takes
// the settings from it.
void RBCreateController::optionsAction(qint64 tag)
{
    RBDocument* design = document();
    if (!design || !_optionsPopup)
        return;
    // A tag that is not in the menu is passed over, so the loops below can cover items that only
    // envelopes have.
    const auto mark = [this](qint64 itemTag, bool on) {
        if (QAction* item = _optionsPopup->itemWithTag(itemTag)) {
            item->setCheckable(true);
            item->setChecked(on);
        }
    };
    if (tag >= 1 && tag <= 3) {
        // Choosing the present location again turns the barcode off: with location 2, tag 2 gives
        // 0 and tag 3 gives 3.
        const qint64 location = tag == design->postnetBarcodeLocation() ? 0 : tag;
        design->setPostnetBarcodeLocation(location);
        for (qint64 t = 1; t <= 3; ++t)
            mark(t, t == location);
    } else if (tag >= 100 && tag <= 104) {
        // Works like the location: with type 2 set, tag 102 gives 0 and tag 104 gives 4. Tag 100
        // gives 0 in either case.
        const qint64 type = tag - 100 == design->FIMType() ? 0 : tag - 100;
        design->setFIMType(type);
        for (qint64 t = 101; t <= 104; ++t)
            mark(t, t - 100 == type);
    } else {
        // Both bits are read first because they are written back together at the end of this
        // branch, also when the tag concerns the layout or the direction.
        bool pageNumbers = design->drawAuxiliaryInfo() & 1;
        bool date = design->drawAuxiliaryInfo() & 2;
        if (tag == 4) {
            pageNumbers = !pageNumbers;
            mark(4, pageNumbers);
        } else if (tag == 5) {
            date = !date;
            mark(5, date);
        } else if (tag == 6) {
            const bool shown = !defaults().boolForKey(QStringLiteral("ShowPreviewGridlinesInReport"));
            defaults().setBool(shown, QStringLiteral("ShowPreviewGridlinesInReport"));
            layoutItemTitle(6, shown);
            _drawLabelOutlinesInRenderingView = shown;
        } else if (tag == 7 || tag == 8) {
            const QString key = tag == 7 ? QStringLiteral("HidePreviewGridlinesInLabels")
                                         : QStringLiteral("HidePreviewGridlinesInDiscLabels");
            // The key stores "hide", so the new value is turned round for the title and the
            // outline flag.
            const bool hidden = !defaults().boolForKey(key);
            defaults().setBool(hidden, key);
            layoutItemTitle(tag, !hidden);
            _drawLabelOutlinesInRenderingView = !hidden;
        } else if (tag == 15 || tag == 16) {
            const qint64 direction = tag == 15 ? 1 : 2;
            // Reads a missing or unknown direction as 1, so that choosing left to right then
            // writes nothing.
            const qint64 present
                = design->dimensionInfo().value(QStringLiteral("labelDirection")).toLongLong() == 2 ? 2 : 1;
            if (present != direction) {
                // The design hands out a const map, so the change is made in a copy and the whole
                // map is set again. The other layout values are carried along.
                QVariantMap info = design->dimensionInfo();
                info.insert(QStringLiteral("labelDirection"), direction);
                design->setDimensionInfo(info);
                mark(15, direction == 1);
                mark(16, direction == 2);
            }
        }
        // Page numbers and date together give 3. The flag is true here for a choice by the user,
        // and false where the bar clears the bits.
        design->setDrawAuxiliaryInfo((pageNumbers ? 1 : 0) + (date ? 2 : 0), true);
    }
    // Keeps the renderer and the scroll position and only passes the settings on again.
    updateViewWithNewRenderingView(false);
}

// Makes the copies pop-up show the server's count and then runs numLabelsAction, as if the user
// had chosen that item. Without a contact server the pop-up is left as it is.
void RBCreateController::setupRepeatPopupButton()
{
    const RBContactServer* server = contactServer();
    const RBDocument* design = document();
    if (!server || !design || !_repeatCountPopup)
        return;
    const qint64 count = server->labelRepeatCount();
    const Kind kind = documentKind();
    const qint64 type = labelTypeKind();
    // These documents offer no full sheet. The label types 97 to 99 are named apart because
    // documentKind counts them as label sheets.
    const bool noFullSheet = kind == Kind::Envelope || kind == Kind::SinglePage || kind == Kind::DiscLabel
        || (type >= 97 && type <= 99);
    const QVariantMap& info = design->dimensionInfo();
    const qint64 perSheet = info.value(QStringLiteral("numRows")).toLongLong()
        * info.value(QStringLiteral("numColumns")).toLongLong();
    if (noFullSheet) {
        if (QAction* full = _repeatCountPopup->itemWithTag(fullSheetTag)) {
            const QList<QAction*> items = _repeatCountPopup->items();
            const qsizetype index = items.indexOf(full);
            // The separator after the item goes too, or the menu would begin with a line. Both are
            // found in the list taken before the first removal.
            if (index + 1 < items.size())
                removeItem(_repeatCountPopup, items[index + 1]);
            removeItem(_repeatCountPopup, full);
        }
    } else if (count == 0 || count == perSheet) {
        // On 10 rows by 3 columns both 0 and 30 select this item. numLabelsAction then stores the
        // product, so a count of 0 becomes 30 in the server.
        _repeatCountPopup->selectItemWithTag(fullSheetTag);
        numLabelsAction();
        return;
    }
    // The fixed items end at 5, so a larger count needs an item of its own before it can be
    // selected.
    if (count > 5)
        insertNumLabelsInRepeatPopup(count);
    else
        _repeatCountPopup->selectItemWithTag(count);
    numLabelsAction();
}

// Keeps at most one extra item, right after 5. In the full menu 5 stands at index 6, so index 7 is
// either the separator or the extra item from before, which is replaced.
void RBCreateController::insertNumLabelsInRepeatPopup(qint64 count)
{
    if (!_repeatCountPopup)
        return;
    const QList<QAction*> items = _repeatCountPopup->items();
    const qsizetype index = items.indexOf(_repeatCountPopup->itemWithTag(5)) + 1;
    // With no item for 5, indexOf gives -1 and the index becomes 0, so nothing is inserted.
    if (index <= 0)
        return;
    if (index < items.size() && !items[index]->isSeparator())
        removeItem(_repeatCountPopup, items[index]);
    // The list is read again because the removal may have moved the items.
    const QList<QAction*> rest = _repeatCountPopup->items();
    auto* item = new QAction(
        miscString(QStringLiteral("%d times")).replace(QStringLiteral("%d"), QString::number(count)),
        _repeatCountPopup->itemMenu());
    platform::setMenuItemTag(item, count);
    // Goes before the item now at this index; a null position would append it to the end.
    _repeatCountPopup->itemMenu()->insertAction(index < rest.size() ? rest[index] : nullptr, item);
    _repeatCountPopup->selectItem(item);
}

// Runs both as the pop-up's action and from setupRepeatPopupButton after it has selected an item,
// so it reads the selection and takes no argument.
void RBCreateController::numLabelsAction()
{
    RBContactServer* server = contactServer();
    const RBDocument* design = document();
    QAction* item = _repeatCountPopup ? _repeatCountPopup->selectedItem() : nullptr;
    if (!server || !design || !item)
        return;
    const qint64 tag = platform::menuItemTag(item);
    // The server's count stays as it was until the sheet is answered; numLabelsPanelAction
    // finishes the choice.
    if (tag == otherCountTag) {
        _numLabelsPanelField->clear();
        showSheet(_numLabelsPanel.data());
        return;
    }
    const QVariantMap& info = design->dimensionInfo();
    const qint64 count = tag == fullSheetTag ? info.value(QStringLiteral("numRows")).toLongLong()
            * info.value(QStringLiteral("numColumns")).toLongLong()
                                             : tag;
    // The server is told only about a count that differs, so selecting the present count again has
    // no effect on it.
    if (count != server->labelRepeatCount())
        server->setLabelRepeatCount(count);
}

void RBCreateController::numLabelsPanelAction(qint64 tag)
{
    RBContactServer* server = contactServer();
    bool ok = false;
    // The text is read before the sheet closes. Empty or non-numeric text leaves ok false, which
    // counts as a cancel below, and so does a value of 0 or less.
    const qint64 value = _numLabelsPanelField ? _numLabelsPanelField->text().trimmed().toLongLong(&ok) : 0;
    closeSheet(_numLabelsPanel.data());
    if (!server)
        return;
    if (tag == 1 && ok && value > 0) {
        // Values 1 to 5 have fixed items; 12 gets an extra "12 times" item.
        if (value < 6)
            _repeatCountPopup->selectItemWithTag(value);
        else
            insertNumLabelsInRepeatPopup(value);
        if (value != server->labelRepeatCount())
            server->setLabelRepeatCount(value);
    } else {
        // The pop-up still stands on the item that opened the sheet. Setting the same window again
        // runs setupRepeatPopupButton, which selects the present count. The server was found
        // above, so the window is known to be alive.
        setWindowController(_windowController);
    }
}

// Both fields share one timer, so moving from the row to the column within the delay also starts
// it afresh. Typing "12" quickly acts once, on 12, and not first on 1.
void RBCreateController::controlTextDidChange(QLineEdit* field)
{
    if (_textFieldTimer)
        _textFieldTimer->invalidate();
    // The field may be deleted before the timer fires; the pointer is then null and textTimerFired
    // does nothing with it.
    QPointer<QLineEdit> edited(field);
    _textFieldTimer
        = platform::Timer::scheduledTimer(0.5, false, [this, edited] { textTimerFired(edited.data()); });
}

void RBCreateController::textTimerFired(QLineEdit* field)
{
    // Dropping the timer makes textFieldTimerIsRunning() false again.
    _textFieldTimer.reset();
    if (field)
        startLabelAction();
}

// Turns the two fields into one label number, using the rows and columns that updateLabelSettings
// last read. If Return is pressed while the typing timer still runs, the later call finds the
// label unchanged and does not touch the design.
void RBCreateController::startLabelAction()
{
    RBDocument* design = document();
    if (!design || !_startRowField || !_startColumnField)
        return;
    // Text that is not a number is read as 0.
    const qint64 label
        = RBPreviewLabelSlots::startLabelForRowColumn(_startRowField->text().trimmed().toLongLong(),
            _startColumnField->text().trimmed().toLongLong(), _labelRows, _labelColumns);
    // The label is turned back into a row and column, so that the fields show the position really
    // used and not just what was typed.
    const auto [row, column] = RBPreviewLabelSlots::rowColumnForStartLabel(label, _labelColumns);
    // The member is updated along with the design, since the next call compares with it.
    if (label != _startLabel) {
        _startLabel = label;
        QVariantMap info = design->dimensionInfo();
        info.insert(QStringLiteral("startLabel"), label);
        design->setDimensionInfo(info);
    }
    _startRowField->setText(QString::number(row));
    _startColumnField->setText(QString::number(column));
}
