// Menus opened right at a merge field (its date, time or phone format, which
// of the user's addresses or numbers) and at an address box's tab (the
// preformatted address layouts). Each choice rewrites the text as one undo step.
#include "labelora/canvas/RBBlankPopUpButtonCell.h"
#include "labelora/canvas/RBFieldRewrite.h"
#include "labelora/canvas/RBGraphicView.h"

#include "labelora/model/RBTextArea.h"

#include "platform/foundation/StringTable.h"
#include "platform/text/Font.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextStorage.h"

namespace {

// Which of these keys a field holds decides its kind. An identity field may hold the phone key as
// well, so the identity key has to be tested first, both when the menu is built and when a choice
// is applied.
const QString IdentityKey = QStringLiteral("RBIdentityFieldIndex");
const QString DateKey = QStringLiteral("RBDateFormatIndex");
const QString TimeKey = QStringLiteral("RBTimeFormatIndex");
const QString PhoneKey = QStringLiteral("RBPhoneFormatIndex");
const QString PhoneProperty = QStringLiteral("kABSIdentityPhoneProperty");
const QString FaxProperty = QStringLiteral("kABSIdentityFaxPhoneProperty");

// Phone-format items follow the names and their separator.
constexpr qint64 PhoneFormatsOffset = 11;
// A fax menu has three names at 0 to 2 and its separator at 3; a phone menu has ten names and its
// separator at 10. Adding a name means raising the offset, or choices would be read as the wrong
// format.
constexpr qint64 FaxFormatsOffset = 4;
constexpr qint64 NumberOfPhoneFormats = 14;

QString fieldName(const char* key)
{
    return platform::localizedString(QString::fromLatin1(key), QStringLiteral("FieldNameStrings"));
}

QStringList fieldNames(std::initializer_list<const char*> keys)
{
    QStringList names;
    for (const char* key : keys)
        names.append(fieldName(key));
    return names;
}

QString dateFormat(const char* key, const QString& date)
{
    return platform::localizedString(QString::fromLatin1(key), QStringLiteral("DateFormatStrings"))
        .replace(QLatin1String("%@"), date);
}

// The order matters: displayTextTypeMenuAtPoint puts a separator before index 8, "Name+Spouse".
// With "My" in front, the same strings are the keys of a second set of titles.
const QStringList& textTypeKeys()
{
    static const QStringList keys { "Name", "Prefix+Name", "CompanyAddress", "Name+Company", "Company+Attention",
        "Name+Title+Company", "Name+Dept+Company", "Name+Title+Dept+Company", "Name+Spouse", "Family",
        "Wedding Invitation" };
    return keys;
}

} // namespace

QDateTime RBGraphicView::fieldMenuDate() const
{
    return _fieldMenuClock ? _fieldMenuClock() : QDateTime::currentDateTime();
}

// Without a window controller the titles are blank but still fourteen, so the item indexes hold.
QStringList RBGraphicView::phoneFormatTitles() const
{
    QStringList titles;
    for (qint64 i = 0; i < NumberOfPhoneFormats; ++i)
        titles.append(_windowController ? _windowController->phoneFormatStringAtIndex(i) : QString());
    return titles;
}

// Builds the menu from the field in _fieldMenuRolloverDict, which has to be set beforehand. An
// empty field gives a cell to which no items were added; an identity field with a property not
// handled here gives null, which the caller must check.
std::unique_ptr<RBBlankPopUpButtonCell> RBGraphicView::fieldMenuCell(const QString& propertyName) const
{
    auto cell = std::make_unique<RBBlankPopUpButtonCell>(QString(), false);
    cell->setGraphicView(const_cast<RBGraphicView*>(this));
    const QVariantMap field = _fieldMenuRolloverDict.value(QStringLiteral("RBFieldDictionary")).toMap();
    if (field.isEmpty()) {
        cell->selectItemAtIndex(0);
        return cell;
    }
    const QDateTime today = fieldMenuDate();
    if (field.contains(IdentityKey)) {
        const qint64 current = field.value(IdentityKey).toLongLong();
        // Negative formats lose only the check mark: the separator keeps the indexes.
        const qint64 format = field.value(PhoneKey, 0).toLongLong();
        if (propertyName == QLatin1String("kABSIdentityAddressProperty")
            || propertyName == QLatin1String("kABSIdentitySingleAddressProperty")
            || propertyName == QLatin1String("kABSIdentityEmailProperty")) {
            // An item's position is the number stored in the field, so the order must stay. It
            // differs between menus: here Home is 3 and Work 4, while for phones Work is 3 and
            // Home 4.
            cell->addItemsWithTitles(fieldNames({ "Primary", "1st", "2nd", "Home", "Work" }));
        } else if (propertyName == PhoneProperty) {
            cell->addItemsWithTitles(fieldNames(
                { "Primary", "1st", "2nd", "Work", "Home", "Mobile", "Main", "Pager", "Home Fax", "Work Fax" }));
            cell->addItemsWithTitles(phoneFormatTitles());
            // The ten names take 0 to 9, so inserting at 10 pushes the formats on to start at 11;
            // format 3 is then checked as item 14.
            cell->insertSeparatorAtIndex(PhoneFormatsOffset - 1);
            if (format >= 0)
                cell->setItemStateAtIndex(format + PhoneFormatsOffset, true);
        } else if (propertyName == FaxProperty) {
            cell->addItemsWithTitles(fieldNames({ "Primary", "Home", "Work" }));
            cell->addItemsWithTitles(phoneFormatTitles());
            cell->insertSeparatorAtIndex(FaxFormatsOffset - 1);
            if (format >= 0)
                cell->setItemStateAtIndex(format + FaxFormatsOffset, true);
        } else {
            return nullptr;
        }
        // A phone or fax menu shows two settings at once: the selected item is the chosen number,
        // the check mark set above is its format.
        cell->selectItemAtIndex(current);
        return cell;
    }
    qint64 current = 0;
    if (field.contains(DateKey)) {
        current = field.value(DateKey).toLongLong();
        // The item index equals the format number, 0 to 22, so a choice is stored without
        // conversion. Each title shows the menu's date in that format, and the switch adds a label
        // to four of them.
        for (qint64 i = 0; i <= 22; ++i) {
            const QString date = _windowController ? _windowController->dateStringForDate(today, i) : QString();
            switch (i) {
            case 0:
                cell->addItemWithTitle(dateFormat("%@ (long system format)", date));
                break;
            case 1:
                cell->addItemWithTitle(dateFormat("%@ (short system format)", date));
                break;
            case 21:
                cell->addItemWithTitle(dateFormat("%@ (day of year)", date));
                break;
            case 22:
                cell->addItemWithTitle(dateFormat("%@ (day/year)", date));
                break;
            default:
                cell->addItemWithTitle(date);
                break;
            }
        }
    } else if (field.contains(TimeKey)) {
        current = field.value(TimeKey).toLongLong();
        for (qint64 i = 0; i <= 4; ++i) {
            const QString time = _windowController ? _windowController->timeStringForDate(today, i) : QString();
            if (i == 0)
                cell->addItemWithTitle(dateFormat("%@ (system format)", time));
            else if (i >= 3)
                cell->addItemWithTitle(dateFormat("%@ (24 hour)", time));
            else
                cell->addItemWithTitle(time);
        }
    } else if (field.contains(PhoneKey)) {
        current = field.value(PhoneKey).toLongLong();
        // A phone field without an identity has no names in front, so the item index is the format
        // itself and no offset applies.
        cell->addItemsWithTitles(phoneFormatTitles());
    }
    cell->selectItemAtIndex(current);
    return cell;
}

void RBGraphicView::displayFieldMenuAtPoint(const QPointF& point, const QString& propertyName)
{
    std::unique_ptr<RBBlankPopUpButtonCell> cell = fieldMenuCell(propertyName);
    if (!cell)
        return; // an identity field of another property has no menu
    const std::shared_ptr<RBTextArea> target = _targetTextObject;
    const QVariantMap entry = _fieldMenuRolloverDict;
    // Removing an open field menu also clears the target and the rollover entry that the new menu
    // needs, hence the copies taken before and put back after. The cell is built earlier still, so
    // a field without a menu leaves an open one alone.
    removeTextPopupButton();
    _targetTextObject = target;
    _fieldMenuRolloverDict = entry;
    auto* button = new RBPopUpButton(
        widgetRectFromCanvas(QRectF(point, QSizeF(20, 20))), std::move(cell), this);
    QFont font = button->font();
    font.setPointSizeF(platform::Font::smallSystemFontSize());
    button->setFont(font);
    button->setAction([this](RBPopUpButton* sender) { textPopupMenuAction(sender); });
    button->show();
    _fieldMenuButton = button;
    // The target stays for the choice while the menu is up.
    _fieldMenuTarget = _targetTextObject;
    _fieldMenuEntry = _fieldMenuRolloverDict;
    // The click comes last, since the action compares the sender with _fieldMenuButton and reads
    // the target and entry set above.
    button->performClick();
}

void RBGraphicView::displayTextTypeMenuAtPoint(const QPointF& point)
{
    if (!_targetTextObject)
        return;
    auto cell = std::make_unique<RBBlankPopUpButtonCell>(QString(), true);
    const QString prefix = _targetTextObject->textBoxType() == 1 ? QStringLiteral("My") : QString();
    const QStringList& keys = textTypeKeys();
    for (qint64 i = 0; i < keys.size(); ++i) {
        // Layouts 0 to 7 keep their key index, the separator takes 8 and "Name+Spouse" becomes
        // item 9. The item index is therefore no key index, and the choice is looked up by title.
        if (i == 8)
            cell->insertSeparatorAtIndex(cell->numberOfItems());
        cell->addItemWithTitle(
            platform::localizedString(prefix + keys[i], QStringLiteral("PreformattedAddressFields")));
    }
    cell->setGraphicView(this);
    cell->selectItemAtIndex(-1);
    removeTextPopupButton();
    auto* button = new RBPopUpButton(widgetRectFromCanvas(QRectF(point, QSizeF(20, 20))), std::move(cell), this);
    button->setAction([this](RBPopUpButton* sender) { textPopupMenuAction(sender); });
    button->show();
    _textTypeMenuButton = button;
    _textTypeMenuTarget = _targetTextObject;
    button->performClick();
}

// Handles a choice in either menu and tells them apart by the button. The removal comes last, as
// it drops the target and entry that the apply methods read.
void RBGraphicView::textPopupMenuAction(RBPopUpButton* button)
{
    if (!button)
        return;
    const qint64 index = button->cell().indexOfSelectedItem();
    if (button == _fieldMenuButton)
        applyFieldMenuChoice(index);
    else if (button == _textTypeMenuButton)
        applyTextTypeChoice(button->cell().itemTitleAtIndex(index), index);
    removeTextPopupButton();
}

// The menu holds its target weakly: if the text area is gone by the time of the choice, the lock
// gives null and nothing changes. A negative index, meaning no selection, is ignored too.
void RBGraphicView::applyFieldMenuChoice(qint64 index)
{
    const std::shared_ptr<RBTextArea> text = _fieldMenuTarget.lock();
    const std::shared_ptr<platform::TextStorage> contents = text ? text->contents() : nullptr;
    if (!contents || index < 0)
        return;
    const QVariantMap field = _fieldMenuEntry.value(QStringLiteral("RBFieldDictionary")).toMap();
    QVariantMap changed = field;
    if (field.contains(IdentityKey)) {
        const QString name = field.value(QStringLiteral("RBPropertyName")).toString();
        // In a phone menu, item 14 sets format 3 and item 2 sets identity index 2; the setting not
        // chosen keeps its value. Address and email items set the identity index whatever their
        // number.
        if (index >= PhoneFormatsOffset && name == PhoneProperty)
            changed.insert(PhoneKey, index - PhoneFormatsOffset);
        else if (index >= FaxFormatsOffset && name == FaxProperty)
            changed.insert(PhoneKey, index - FaxFormatsOffset);
        else
            changed.insert(IdentityKey, index);
    } else if (field.contains(DateKey)) {
        changed.insert(DateKey, index);
    } else if (field.contains(TimeKey)) {
        changed.insert(TimeKey, index);
    } else if (field.contains(PhoneKey)) {
        changed.insert(PhoneKey, index);
    }
    if (rewriteFieldOfRolloverEntry(*text, _fieldMenuEntry, changed))
        nameUndoAction(QStringLiteral("Change Field Format"));
}

void RBGraphicView::applyTextTypeChoice(const QString& title, qint64 index)
{
    const std::shared_ptr<RBTextArea> text = _textTypeMenuTarget.lock();
    const std::shared_ptr<platform::TextStorage> contents = text ? text->contents() : nullptr;
    if (!contents || index < 0 || !_windowController)
        return;
    // The layout is found by its localized title; the index only served to reject an empty
    // selection.
    platform::AttributedString layout
        = _windowController->preformattedAddressStringForFieldStr(title, text->textBoxType() == 1);
    const platform::Range all { 0, layout.length() };
    // The first character gives the look.
    const QVariantMap look = contents->length() > 0 ? contents->attributesAtIndex(0) : QVariantMap();
    platform::LayoutManager lineHeights;
    double lineHeight = 0;
    // If the old text has no font, the layout keeps its own, and the default user font serves only
    // to estimate the line height.
    if (look.contains(platform::FontAttributeName)) {
        layout.addAttribute(platform::FontAttributeName, look.value(platform::FontAttributeName), all);
        lineHeight = lineHeights.defaultLineHeightForFont(
            platform::Font::fontFromAttributeValue(look.value(platform::FontAttributeName)));
    } else {
        lineHeight = lineHeights.defaultLineHeightForFont(platform::Font::userFontOfSize(0));
    }
    for (const QString& key : { platform::ParagraphStyleAttributeName, platform::ForegroundColorAttributeName }) {
        if (look.contains(key))
            layout.addAttribute(key, look.value(key), all);
    }
    // The look had to be read before this replaces the old contents, and textHeight below has to
    // measure the new ones.
    text->setContents(layout);
    text->resetFieldRolloverArray();
    // Three more lines must fit under the text.
    const double needed = lineHeight * 3 + text->textHeight();
    const QRectF bounds = text->bounds();
    // With a line height of 14 and a text height of 56, 98 is needed: a box 80 high grows to 98
    // with its top left corner fixed, one 120 high stays as it is.
    if (needed > bounds.height())
        text->setBounds(QRectF(bounds.topLeft(), QSizeF(bounds.width(), needed)));
    nameUndoAction(QStringLiteral("Change Text Type"));
}

// Does nothing when no menu is open. The buttons go through deleteLater because this also runs
// from a button's own action, while that button is still in use. Closing the field menu clears the
// shared target and rollover entry; closing the text type menu leaves them.
void RBGraphicView::removeTextPopupButton()
{
    if (_fieldMenuButton) {
        _fieldMenuButton->hide();
        _fieldMenuButton->deleteLater();
        _fieldMenuButton = nullptr;
        _targetTextObject = nullptr;
        _fieldMenuRolloverDict.clear();
        _fieldMenuTarget.reset();
        _fieldMenuEntry.clear();
    }
    if (_textTypeMenuButton) {
        _textTypeMenuButton->hide();
        _textTypeMenuButton->deleteLater();
        _textTypeMenuButton = nullptr;
        _textTypeMenuTarget.reset();
    }
}
