// The value of each merge field of a contact: address-book properties, the
// pseudo-properties of names, initials, dates and addresses, identity fields,
// telephone numbers, dates and times, counters, imported columns and pictures.
// Card contents never go to the log.
#include "labelora/output/RBContactServer.h"

#include "labelora/output/RBCounterField.h"

#include "labelora/model/RBBarcodeImage.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBImage.h"
#include "labelora/model/RBTextArea.h"
#include "labelora/model/RBValueForms.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABAddressFormatter.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABLocalizedPropertyOrLabel.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/UserDefaults.h"

#include <QLocale>

namespace {

const QString propertyNameKey = QStringLiteral("propertyName");
const QString propertyTypeKey = QStringLiteral("propertyType");
const QString selectionTypeKey = QStringLiteral("selectionType");
const QString indexNumKey = QStringLiteral("indexNum");
const QString labelNameKey = QStringLiteral("labelName");

qint64 integerOf(const QVariantMap& map, const QString& key)
{
    return rbvalues::integerValue(map.value(key));
}

// The attribute's integer for the key; 0 when the attribute is no dictionary.
qint64 attributeIndex(const QVariant& attribute, const QString& key)
{
    return attribute.typeId() == QMetaType::QVariantMap ? integerOf(attribute.toMap(), key) : 0;
}

QString text(const platform::ABPerson& person, const QString& property)
{
    return person.valueForProperty(property).toString();
}

// The address book's display rule: a card shows as a company when its flags say
// so, or when it names an organisation and no person.
bool isCompany(const platform::ABPerson& person)
{
    // Only the bits under the mask are compared, so other flags on the card do not matter. A card
    // not flagged as a company can still qualify by the second rule.
    if ((rbvalues::integerValue(person.valueForProperty(platform::kABPersonFlags)) & platform::kABShowAsMask)
        == platform::kABShowAsCompany)
        return true;
    return !text(person, platform::kABOrganizationProperty).isEmpty()
        && text(person, platform::kABFirstNameProperty).isEmpty()
        && text(person, platform::kABLastNameProperty).isEmpty();
}

// Title, first, middle, last name and suffix joined by blanks; the title,
// middle name and suffix only for the full name.
QString nameOf(const platform::ABPerson& person, bool full)
{
    QStringList parts;
    for (const QString& property : { platform::kABTitleProperty, platform::kABFirstNameProperty,
             platform::kABMiddleNameProperty, platform::kABLastNameProperty, platform::kABSuffixProperty }) {
        const bool always
            = property == platform::kABFirstNameProperty || property == platform::kABLastNameProperty;
        const QString part = text(person, property);
        if ((always || full) && !part.isEmpty())
            parts.append(part);
    }
    return parts.join(QLatin1Char(' '));
}

QString initial(const platform::ABPerson& person, const QString& property, bool upper)
{
    const QString value = text(person, property);
    if (value.isEmpty())
        return {};
    return upper ? value.left(1).toUpper() : value.left(1).toLower();
}

// The position a selection chooses among labelled values: 0 the primary
// value, 1 "indexNum", 2 the first value labelled "labelName" (also as the
// user reads the label when translatedLabels); -1 for none.
int chosenIndex(
    const platform::ABMultiValue& values, qint64 selection, const QVariantMap& field, bool translatedLabels)
{
    switch (selection) {
    case 0:
        return values.indexForIdentifier(values.primaryIdentifier());
    case 1:
        // indexNum counts from 1, so 1 gives position 0 and a missing number gives -1. The value
        // is clamped before the cast to int, so a huge number cannot wrap into a valid position:
        // with three values, 9 becomes 3. Callers must therefore reject positions equal to the
        // count as well as negative ones.
        return int(std::clamp<qint64>(integerOf(field, indexNumKey) - 1, -1, values.count()));
    case 2: {
        const QString label = field.value(labelNameKey).toString();
        for (int i = 0; i < values.count(); ++i) {
            if (values.labelAtIndex(i) == label
                || (translatedLabels
                    && platform::ABLocalizedPropertyOrLabel(values.labelAtIndex(i)) == label))
                return i;
        }
        return -1;
    }
    default:
        return -1;
    }
}

QString describe(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
        // Writes the shortest form that reads back as the same number, so 0.1 stays 0.1.
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(Qt::ISODate);
    default:
        return value.toString();
    }
}

// Drops what is neither letter, mark, digit, punctuation, symbol, blank nor
// line break, and line breaks right after another line break.
QString cleanedAddress(const QString& address)
{
    QString result;
    for (const QChar c : address) {
        const bool lineBreak = c == u'\r' || c == u'\n';
        // The test looks at the last character kept, not the last one read, so a dropped character
        // between two breaks does not separate them. A carriage return and line feed pair shrinks
        // to the carriage return, while a blank between two breaks keeps both.
        if (lineBreak && !result.isEmpty() && (result.back() == u'\r' || result.back() == u'\n'))
            continue;
        if (lineBreak || c.isLetterOrNumber() || c.isMark() || c.isPunct() || c.isSymbol() || c == u' '
            || c.category() == QChar::Separator_Space)
            result += c;
    }
    return result;
}

} // namespace

// Index -1 stands for the sender and gives the user's own card; 0 and up are positions in
// _selectedPeople. Other indexes give null, as does -1 when no own card is known, so callers have
// to test the result.
platform::ABPersonRef RBContactServer::personForIndex(qint64 index) const
{
    if (index == -1)
        return mePerson();
    if (index < 0 || index >= _selectedPeople.size())
        return nullptr;
    return _selectedPeople[index];
}

// Follows the same convention as personForIndex: -1 picks the sender's list and any other index
// the recipient's.
const QVariantList& RBContactServer::senderOrRecipientFields(qint64 index) const
{
    static const QVariantList empty;
    const QVariantList* list
        = index == -1 ? _environment.fieldLists.senderFields : _environment.fieldLists.recipientFields;
    return list ? *list : empty;
}

// Reads the property from the card, picks one value if the property holds several, and then turns
// it into text by the field's type. A missing person, position or value gives a null string, which
// callers use to tell an absent value.
QString RBContactServer::stringForStandardField(const QVariantMap& field, qint64 index) const
{
    const platform::ABPersonRef person = personForIndex(index);
    if (!person)
        return {};
    const qint64 type = integerOf(field, propertyTypeKey);
    QString property = field.value(propertyNameKey).toString();
    bool isMultiple = rbvalues::boolValue(field.value(QStringLiteral("isMultiple")));
    // The home page is read from the list of URLs, so the field is treated as multiple whatever
    // its record says.
    if (property == platform::kABHomePageProperty) {
        property = platform::kABURLsProperty;
        isMultiple = true;
    }
    const qint64 selection = integerOf(field, selectionTypeKey);
    QVariant value;
    if (isMultiple) {
        const auto values = person->valueForProperty(property).value<platform::ABMultiValue>();
        // Selections 4 and 5 take the label of the value that 0 and 1 choose.
        const bool takesLabel = selection == 4 || selection == 5;
        // Selection 4 becomes 0 and 5 becomes 1, so a label is taken from the same position as the
        // value it belongs to.
        const int position = chosenIndex(values, takesLabel ? selection - 4 : selection, field, true);
        if (position < 0 || position >= values.count())
            return {};
        // Types 4 and 5 need the stored list or dictionary to pick an entry from, so for them the
        // value is fetched even when a label was selected.
        const bool label = takesLabel && type != 4 && type != 5;
        value = label ? QVariant(values.labelAtIndex(position)) : values.valueAtIndex(position);
    } else {
        value = person->valueForProperty(property);
    }
    if (!value.isValid())
        return {};

    QString result;
    switch (type) {
    // Telephone numbers come out as stored here; stringForPhoneField applies the format
    // afterwards.
    case 0:
    case 14:
        result = describe(value);
        break;
    case 1:
        result = QString::number(rbvalues::integerValue(value));
        break;
    case 2:
        // Real numbers have six decimals, so 2.5 is written as 2.500000.
        result = QString::asprintf("%f", rbvalues::realValue(value));
        break;
    case 4: {
        const QVariantList list = value.toList();
        const qint64 position = integerOf(field, QStringLiteral("arrayIndexNum"));
        if (position < 0 || position >= list.size())
            return {};
        result = describe(list[position]);
        break;
    }
    case 5: {
        const QVariant entry = value.toMap().value(field.value(QStringLiteral("propertyKey")).toString());
        if (!entry.isValid())
            return {};
        result = describe(entry);
        break;
    }
    default:
        result = describe(value);
        break;
    }
    // Address-book labels are stored in an internal form, so label selections are translated to
    // the wording the user sees.
    return selection == 4 || selection == 5 ? platform::ABLocalizedPropertyOrLabel(result) : result;
}

// Handles the computed properties whose names start with kABS. Markers, date and time are answered
// before a person is looked up, so they work without a contact; the remaining ones give a null
// string when there is none.
QString RBContactServer::stringForCustomField(const QVariantMap& field, qint64 index) const
{
    const QString property = field.value(propertyNameKey).toString();
    if (!property.startsWith(QLatin1String("kABS")))
        return {};
    // These are markers and not card values, so the property name itself is returned for the
    // caller to recognise.
    if (property == QLatin1String("kABSLeftBracketProperty")
        || property == QLatin1String("kABSRightBracketProperty")
        || property == QLatin1String("kABSRepeatStartProperty")
        || property == QLatin1String("kABSRepeatStopProperty"))
        return property;
    if (property == QLatin1String("kABSCurrentDateProperty"))
        return _formats.dateStringForDate(_environment.currentDate(),
            rbvalues::boolValue(field.value(QStringLiteral("shortDate"))) ? 1 : 0);
    if (property == QLatin1String("kABSCurrentTimeProperty"))
        return _formats.timeString(_environment.currentDate());

    const platform::ABPersonRef person = personForIndex(index);
    if (!person)
        return {};
    using namespace platform;
    if (property == QLatin1String("kABSFirstAndLastNameProperty")) {
        const QString first = text(*person, kABFirstNameProperty);
        const QString last = text(*person, kABLastNameProperty);
        // The blank is added only when both names exist, so a single name has no stray blank
        // beside it.
        if (!first.isEmpty() && !last.isEmpty())
            return first + QLatin1Char(' ') + last;
        if (!first.isEmpty())
            return first;
        return last.isEmpty() ? QString() : last;
    }
    const bool full = property.contains(QLatin1String("FullName"));
    if (property == QLatin1String("kABSNameOrCompanyProperty")
        || property == QLatin1String("kABSFullNameOrCompanyProperty")) {
        // A company card without an organisation gives a null string here; it does not fall back
        // to the person's name.
        if (isCompany(*person)) {
            const QString organisation = text(*person, kABOrganizationProperty);
            return organisation.isEmpty() ? QString() : organisation;
        }
        return nameOf(*person, full);
    }
    if (property == QLatin1String("kABSCompanyOrNameProperty")
        || property == QLatin1String("kABSCompanyOrFullNameProperty")) {
        if (!isCompany(*person)) {
            const QString organisation = text(*person, kABOrganizationProperty);
            return organisation.isEmpty() ? QString() : organisation;
        }
        return nameOf(*person, full);
    }
    struct Initial {
        const char* name;
        const QString& property;
        bool upper;
    };
    // Maps each initial property to its card property and letter case. The entries hold references
    // to the address book's property constants, so the table copies no strings.
    const Initial initials[] = {
        { "kABSFirstInitialUProperty", kABFirstNameProperty, true },
        { "kABSMiddleInitialUProperty", kABMiddleNameProperty, true },
        { "kABSLastInitialUProperty", kABLastNameProperty, true },
        { "kABSCompanyInitialUProperty", kABOrganizationProperty, true },
        { "kABSFirstInitialLProperty", kABFirstNameProperty, false },
        { "kABSMiddleInitialLProperty", kABMiddleNameProperty, false },
        { "kABSLastInitialLProperty", kABLastNameProperty, false },
        { "kABSCompanyInitialLProperty", kABOrganizationProperty, false },
    };
    for (const Initial& candidate : initials) {
        if (property == QLatin1String(candidate.name))
            return initial(*person, candidate.property, candidate.upper);
    }
    if (property == QLatin1String("kABSFullAddressProperty"))
        return fullAddressStringForField(field, person);
    if (property == QLatin1String("kABSFullSingleAddressProperty")) {
        QString address = fullAddressStringForField(field, person);
        if (address.isNull())
            return {};
        // cleanedAddress has already reduced runs of breaks to one character, so each line end
        // becomes a single blank: a street and a town on two lines are joined with one blank
        // between them.
        address.replace(QLatin1Char('\r'), QLatin1Char(' '));
        address.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return address;
    }
    return {};
}

// Turns an identity field into the run of a concrete field from the sender's or recipient's list.
// The property chooses the group, and the identity index chooses the child within it. Properties
// other than the address, email, telephone and fax ones give no run.
std::optional<platform::AttributedString> RBContactServer::fieldStringForIdentityField(
    const QVariantMap& field, const QVariant& attribute, qint64 index, qint64 addressIndexOverride) const
{
    // An override of -1 means none, and the index stored in the attribute is used. Any other value
    // replaces it.
    const qint64 identityIndex = addressIndexOverride != -1
        ? addressIndexOverride
        : attributeIndex(attribute, QStringLiteral("RBIdentityFieldIndex"));
    const QString property = field.value(propertyNameKey).toString();
    QString group;
    qint64 position = identityIndex;
    const bool isFax = property == QLatin1String("kABSIdentityFaxPhoneProperty");
    const bool isPhone = isFax || property == QLatin1String("kABSIdentityPhoneProperty");
    if (property == QLatin1String("kABSIdentityAddressProperty"))
        group = QStringLiteral("Address (complete)");
    else if (property == QLatin1String("kABSIdentitySingleAddressProperty"))
        group = QStringLiteral("Address (1-line)");
    else if (property == QLatin1String("kABSIdentityEmailProperty")) {
        group = QStringLiteral("Internet");
        // The first child of this group is skipped, so identity index 0 takes the child at
        // position 1.
        position = identityIndex + 1;
    } else if (isPhone) {
        group = QStringLiteral("Phone");
        if (isFax)
            position = identityIndex == 2 ? 14 : 13;
    } else
        return std::nullopt;

    const QVariantList& list = senderOrRecipientFields(index);
    // The custom list is tried when the chosen list lacks the group or the position.
    const auto runAt = [&](qint64 at) {
        std::optional<platform::AttributedString> found = fieldStringAtIndex(at, group, list);
        if (!found && _environment.fieldLists.customFields)
            found = fieldStringAtIndex(at, group, *_environment.fieldLists.customFields);
        return found;
    };
    std::optional<platform::AttributedString> run = runAt(position);
    // Index 0 takes the first fax number that has a value: if the field at 13 is empty for this
    // contact, 14 is used without a further check. A name that has no record in the chosen list
    // counts as empty too.
    if (isFax && identityIndex == 0 && run) {
        const QVariantMap record = fieldForFieldName(run->string(), list);
        if (record.isEmpty() || stringForStandardField(record, index).isEmpty())
            run = runAt(14);
    }
    // The run from fieldStringAtIndex carries just a time stamp. Its attributes are rebuilt so
    // that the concrete telephone field has its property name and keeps the format chosen on the
    // identity field, in place of the default format 0.
    if (run && isPhone) {
        QVariantMap phoneAttribute = fieldAttributeForFieldString(run->string());
        phoneAttribute.insert(QStringLiteral("RBPhoneFormatIndex"),
            attributeIndex(attribute, QStringLiteral("RBPhoneFormatIndex")));
        run = platform::AttributedString(run->string(), { { ABSFieldAttributeName, phoneAttribute } });
    }
    return run;
}

QString RBContactServer::stringForPhoneField(
    const QVariantMap& field, const QVariant& attribute, qint64 index) const
{
    const QString value = stringForStandardField(field, index);
    // Without an attribute dictionary no format was chosen, so the number is returned as stored.
    if (attribute.typeId() != QMetaType::QVariantMap)
        return value;
    return _formats.phoneStringForValue(
        value, attributeIndex(attribute, QStringLiteral("RBPhoneFormatIndex")));
}

QString RBContactServer::phoneFormatStringAtIndex(qint64 index) const
{
    return _formats.phoneFormatStringAtIndex(index);
}

QString RBContactServer::stringForDateField(
    const QVariantMap& field, const QVariant& attribute, qint64 index) const
{
    const qint64 format = attributeIndex(attribute, QStringLiteral("RBDateFormatIndex"));
    // The property comes from the attribute, where fieldAttributeForFieldString puts it, and not
    // from the field record. An attribute without that name cannot lead to a date on the card.
    const QString property = attribute.toMap().value(QStringLiteral("RBPropertyName")).toString();
    // Today's date needs no contact, so it is handled before the person is looked up.
    if (property == QLatin1String("kABSCurrentDateProperty"))
        return _formats.dateStringForDate(_environment.currentDate(), format);
    const platform::ABPersonRef person = personForIndex(index);
    if (!person)
        return {};
    return _formats.dateStringForDate(person->valueForProperty(property).toDateTime(), format);
}

QString RBContactServer::stringForMultiDateField(
    const QVariantMap& field, const QVariant& attribute, qint64 index) const
{
    const platform::ABPersonRef person = personForIndex(index);
    if (!person)
        return {};
    const auto dates
        = person->valueForProperty(platform::kABOtherDatesProperty).value<platform::ABMultiValue>();
    // Labels are compared as stored and not in translated form, unlike in stringForStandardField.
    // A label chosen by its displayed wording alone finds no date here.
    const int position = chosenIndex(dates, integerOf(field, selectionTypeKey), field, false);
    if (position < 0 || position >= dates.count())
        return {};
    return _formats.dateStringForDate(dates.valueAtIndex(position).toDateTime(),
        attributeIndex(attribute, QStringLiteral("RBDateFormatIndex")));
}

QString RBContactServer::dateStringForDate(const QDateTime& date, qint64 formatIndex) const
{
    return _formats.dateStringForDate(date, formatIndex);
}

// Formats the current time, so the result does not depend on the contact.
QString RBContactServer::stringForTimeField(
    const QVariantMap& field, const QVariant& attribute, qint64 index) const
{
    return _formats.timeStringForDate(
        _environment.currentDate(), attributeIndex(attribute, QStringLiteral("RBTimeFormatIndex")));
}

QString RBContactServer::timeStringForDate(const QDateTime& date, qint64 formatIndex) const
{
    return _formats.timeStringForDate(date, formatIndex);
}

QString RBContactServer::stringForCounterField(
    const QVariantMap& field, const QVariant& attribute, qint64 currentIndex, qint64 totalCount) const
{
    return RBCounterField(field.value(propertyNameKey).toString(), attribute)
        .stringForLabel(currentIndex, totalCount,
            _environment.localizedString(QStringLiteral(" of "), QStringLiteral("Miscellaneous")));
}

QString RBContactServer::stringForImportField(const QVariantMap& field, qint64 recordIndex) const
{
    const RBDocument* document = rbDocument();
    if (!document)
        return {};
    const QString property = field.value(propertyNameKey).toString();
    qint64 column = 0;
    if (property.startsWith(QLatin1String("kRBImport")) && property.endsWith(QLatin1String("Field"))) {
        bool ok = false;
        // The prefix has 9 characters and the suffix 5, so removing 14 leaves the number. For
        // kRBImport12Field, 16 - 14 = 2 characters from position 9 give 12, which is column 11
        // counted from 0.
        const qint64 number = property.mid(9, property.size() - 14).toLongLong(&ok);
        // Names without a number, or with one outside 1 to 20, leave the column at 0, the first
        // one.
        if (ok && number >= 1 && number <= 20)
            column = number - 1;
    }
    return document->stringForImportColumn(column, recordIndex);
}

// Returns null for a missing person and for a card without picture data, so no attempt is made to
// decode empty data.
platform::ImageRef RBContactServer::pictureOfPerson(const platform::ABPersonRef& person) const
{
    if (!person || person->imageData().isEmpty())
        return nullptr;
    return platform::Image::imageWithData(person->imageData());
}

platform::ImageRef RBContactServer::imageFromSetting(const QString& key) const
{
    const QByteArray data = _environment.defaults ? _environment.defaults->dataForKey(key) : QByteArray();
    return data.isEmpty() ? nullptr : platform::Image::imageWithData(data);
}

platform::ImageRef RBContactServer::imageForField(const QVariantMap& field, qint64 index) const
{
    const QString property = field.value(propertyNameKey).toString();
    if (property == QLatin1String("kABSPictureProperty"))
        return pictureOfPerson(
            index == -1 ? (_addressBook ? _addressBook->me() : nullptr) : personForIndex(index));
    if (property == QLatin1String("kABSIdentityLogoProperty"))
        return imageFromSetting(QStringLiteral("My Logo"));
    if (property == QLatin1String("kABSIdentitySignatureProperty"))
        return imageFromSetting(QStringLiteral("My Signature"));
    return nullptr;
}

platform::ImageRef RBContactServer::substituteImageForGraphic(RBImage& graphic, qint64 index) const
{
    switch (graphic.specialImageType()) {
    case RBImage::ContactImage:
        // A negative index must stop here, because personForIndex would answer -1 with the user's
        // own card and put that picture in the contact's place.
        return index >= 0 ? pictureOfPerson(personForIndex(index)) : nullptr;
    case RBImage::MeImage:
        return pictureOfPerson(_addressBook ? _addressBook->me() : nullptr);
    case RBImage::LogoImage:
        return imageFromSetting(QStringLiteral("My Logo"));
    case RBImage::SignatureImage:
        return imageFromSetting(QStringLiteral("My Signature"));
    case RBImage::BarcodeImage: {
        auto* barcode = dynamic_cast<RBBarcodeImage*>(&graphic);
        if (!barcode || index < 0)
            return nullptr;
        // The data is renewed before anything is measured or drawn, so that width and picture
        // belong to this record. This changes the graphic itself, as does the new width below.
        renewBarcodeData(*barcode, index);
        // Postal codes keep their fixed bar pitch; the others are drawn at their box's size.
        if (barcode->isPostalBarcode()) {
            const QRectF bounds = barcode->bounds();
            // Only the width follows the data; the top left corner and the height stay as the
            // design has them.
            barcode->setBounds(
                QRectF(bounds.topLeft(), QSizeF(barcode->barcodeImageSize().width(), bounds.height())));
        }
        return barcode->picture();
    }
    default:
        return nullptr;
    }
}

// Puts the record's value into the barcode. The data is set even when the value is missing, so the
// code of the previous record does not remain. A barcode with any other data source keeps the data
// it has.
void RBContactServer::renewBarcodeData(RBBarcodeImage& barcode, qint64 index) const
{
    if (barcode.barcodeDataSource() == RBBarcodeImage::AddressBookFieldDataSource) {
        const QVariantMap found = fieldForFieldName(barcode.addressBookFieldStr(), nullptr);
        const QString value = stringForStandardField(found, index);
        // Codes of digits take the digits of the value; the others the value as it is.
        if (!barcode.encodesDigitsOnly()) {
            barcode.setBarcodeDataString(value.isNull() ? QStringLiteral("") : value.trimmed());
            return;
        }
        QString digits = QStringLiteral("");
        // Just the digits 0 to 9 pass, so 12345-6789 becomes 123456789. Digits of other scripts
        // are dropped too.
        for (const QChar c : value) {
            if (c >= u'0' && c <= u'9')
                digits += c;
        }
        barcode.setBarcodeDataString(digits);
    } else if (barcode.barcodeDataSource() == RBBarcodeImage::ImportFieldDataSource) {
        const QString value
            = stringForImportField(fieldForFieldName(barcode.importFieldStr(), nullptr), index);
        barcode.setBarcodeDataString(value.isNull() ? QStringLiteral("") : value);
    }
}

// Picks one address of the card, removes the country if the settings ask for it, lets the address
// book's formatter lay it out, and cleans the result. A null string means there is no address to
// print, which the one-line form relies on.
QString RBContactServer::fullAddressStringForField(
    const QVariantMap& field, const platform::ABPersonRef& person) const
{
    if (!person)
        return {};
    const auto addresses
        = person->valueForProperty(platform::kABAddressProperty).value<platform::ABMultiValue>();
    const int position = chosenIndex(addresses, integerOf(field, selectionTypeKey), field, false);
    if (position < 0 || position >= addresses.count())
        return {};
    // This is a local copy, so removing the country below does not alter the card.
    QVariantMap address = addresses.valueAtIndex(position).toMap();
    const qint64 printCountry
        = _environment.defaults ? _environment.defaults->integerForKey(QStringLiteral("Print Country")) : 2;
    const QString code = address.value(platform::kABAddressCountryCodeKey).toString().toLower();
    // Setting 0 leaves the country out, 2 leaves it out for addresses in the default country, and
    // other values keep it. With 2 and the default country de, an address coded DE loses its
    // country and one coded FR keeps it. The code is lowered first, so the default code has to be
    // in lower case to match.
    if (printCountry == 0 || (printCountry == 2 && code == _environment.defaultCountryCode))
        address.remove(platform::kABAddressCountryKey);
    const QString formatted
        = cleanedAddress(platform::ABAddressFormatter::sharedFormatter()
                             .formattedAddressFromDictionary(address, _environment.defaultCountryCode)
                             .trimmed());
    return formatted.isEmpty() ? QString() : formatted;
}
