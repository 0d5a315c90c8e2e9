// The merge fields of a document window: finding a field record by name in
// the five lists, the attribute dictionaries of new fields, field runs for a
// group position, the preformatted blocks and the scan of the design.
#include "labelora/output/RBContactServer.h"

#include "labelora/output/RBDesignScan.h"
#include "labelora/output/RBPreformattedAddress.h"

#include "labelora/model/RBDocument.h"
#include "labelora/model/RBTextArea.h"
#include "labelora/model/RBValueForms.h"

#include "platform/foundation/Dates.h"

namespace {

// Group records and the field records in their childArray both keep their name under this key, so
// the level being searched decides which name is meant.
const QString fieldNameKey = QStringLiteral("fieldName");
const QString childArrayKey = QStringLiteral("childArray");

QVariantMap timeStamped(const RBMergeEnvironment& environment)
{
    // The time is stored as text with six decimals, so 12.5 seconds becomes 12.500000.
    const double seconds = platform::referenceSecondsFromDate(environment.currentDate());
    return { { QStringLiteral("RBFieldTimeStamp"), QString::asprintf("%f", seconds) } };
}

const QVariantList& listOrEmpty(const QVariantList* list)
{
    // The empty list is static because the function returns a reference, which has to stay valid
    // after the call.
    static const QVariantList empty;
    return list ? *list : empty;
}

} // namespace

// Searches the children of the groups in list order and returns the first whose name matches,
// ignoring case. Group names are not compared. An empty map means not found, and callers test for
// it with isEmpty().
QVariantMap RBContactServer::fieldForFieldName(const QString& name, const QVariantList& searchArray)
{
    for (const QVariant& group : searchArray) {
        for (const QVariant& entry : group.toMap().value(childArrayKey).toList()) {
            const QVariantMap field = entry.toMap();
            if (field.value(fieldNameKey).toString().compare(name, Qt::CaseInsensitive) == 0)
                return field;
        }
    }
    return {};
}

// Turns on the lookup cache of fieldForFieldName for as long as the scope lives. Scopes may nest:
// the one that finds no cache creates it and is the one that removes it. Changes to the field
// lists during a scope do not reach names already looked up.
RBContactServer::FieldLookupScope::FieldLookupScope(const RBContactServer* server)
    : _server(server)
    , _outermost(server && !server->_fieldLookups)
{
    if (_outermost)
        _server->_fieldLookups.emplace();
}

RBContactServer::FieldLookupScope::~FieldLookupScope()
{
    // An inner scope must leave the cache alone, since the outer one is still using it.
    if (_outermost)
        _server->_fieldLookups.reset();
}

// Tries the recipient, sender, miscellaneous, calendar and custom lists in that order, so a name
// held by two lists resolves to the earlier one. Recipient and custom hits report isMyField as
// false; sender, miscellaneous and calendar hits report true, and so does a name found in no list.
QVariantMap RBContactServer::fieldForFieldName(const QString& name, bool* isMyField) const
{
    if (_fieldLookups) {
        if (const auto found = _fieldLookups->constFind(name); found != _fieldLookups->constEnd()) {
            if (isMyField)
                *isMyField = found->isMyField;
            return found->field;
        }
    }
    const RBMergeFieldLists& lists = _environment.fieldLists;
    bool mine = false;
    QVariantMap field = fieldForFieldName(name, listOrEmpty(lists.recipientFields));
    if (field.isEmpty()) {
        mine = true;
        field = fieldForFieldName(name, listOrEmpty(lists.senderFields));
    }
    if (field.isEmpty())
        field = fieldForFieldName(name, listOrEmpty(lists.miscFields));
    if (field.isEmpty())
        field = fieldForFieldName(name, listOrEmpty(lists.calendarFields));
    if (field.isEmpty()) {
        field = fieldForFieldName(name, listOrEmpty(lists.customFields));
        if (!field.isEmpty())
            mine = false;
    }
    if (isMyField)
        *isMyField = mine;
    // Misses are stored too, so an unknown name searches the five lists once per scope. The key is
    // the exact spelling, although the search itself ignores case.
    if (_fieldLookups)
        _fieldLookups->insert(name, { field, mine });
    return field;
}

QString RBContactServer::propertyNameForFieldStr(const QString& name) const
{
    const QVariantMap field = fieldForFieldName(name, nullptr);
    return field.isEmpty() ? QString() : field.value(QStringLiteral("propertyName")).toString();
}

// Builds the starting attributes of a new field from its property type. Unknown names and types
// without options get the time stamp alone, without RBPropertyName, which stringForDateField later
// reads back.
QVariantMap RBContactServer::fieldAttributeForFieldString(const QString& name) const
{
    QVariantMap attribute = timeStamped(_environment);
    const QVariantMap field = fieldForFieldName(name, nullptr);
    if (field.isEmpty())
        return attribute;
    const QString property = field.value(QStringLiteral("propertyName")).toString();
    const auto add
        = [&](const char* key, const QVariant& value) { attribute.insert(QString::fromLatin1(key), value); };
    switch (rbvalues::integerValue(field.value(QStringLiteral("propertyType")))) {
    case 3:
    case 16:
        add("RBDateFormatIndex", qint64(0));
        break;
    case 8:
        add("RBIdentityFieldIndex", qint64(0));
        break;
    case 13:
        add("RBTimeFormatIndex", qint64(0));
        break;
    case 14:
        add("RBPhoneFormatIndex", qint64(0));
        break;
    case 10:
        // A total is the same on all labels, so it gets no start number or increment; it still
        // gets the digit settings below.
        if (property != QLatin1String("kRBTotalCountField")) {
            add("StartNumber", qint64(1));
            add("Increment", qint64(1));
        }
        add("IncludeZeros", property == QLatin1String("kRBSerialNumberField"));
        add("NumDigits", qint64(6));
        break;
    default:
        return attribute;
    }
    add("RBPropertyName", property);
    return attribute;
}

// Makes a run whose text is the name of the child at the given position in the named group. Unlike
// the field search, the group name must match in case as well.
std::optional<platform::AttributedString> RBContactServer::fieldStringAtIndex(
    qint64 index, const QString& groupName, const QVariantList& array) const
{
    for (const QVariant& entry : array) {
        const QVariantMap group = entry.toMap();
        if (group.value(fieldNameKey).toString() != groupName)
            continue;
        const QVariantList children = group.value(childArrayKey).toList();
        // The first group with the name decides: a position outside its children ends the search,
        // and a later group of the same name is not tried.
        if (index < 0 || index >= children.size())
            return std::nullopt;
        return platform::AttributedString(children[index].toMap().value(fieldNameKey).toString(),
            { { ABSFieldAttributeName, timeStamped(_environment) } });
    }
    return std::nullopt;
}

RBPreformattedAddress RBContactServer::preformattedAddress() const
{
    return RBPreformattedAddress(
        _environment, [this](const QString& name) { return fieldAttributeForFieldString(name); });
}

platform::AttributedString RBContactServer::preformattedAddressStringForFieldStr(
    const QString& name, bool isMyField) const
{
    return preformattedAddress().preformattedAddressStringForFieldStr(name, isMyField);
}

std::shared_ptr<RBTextArea> RBContactServer::textObjForPreformattedFieldStr(const QString& name) const
{
    const RBDocument* document = rbDocument();
    return preformattedAddress().textObjForPreformattedFieldStr(
        name, document ? document->dimensionInfo() : QVariantMap(), selectedFont(), zoomFactor());
}

void RBContactServer::scanGraphicsForContactFields()
{
    RBDesignScanResult result;
    if (const RBDocument* document = rbDocument())
        result = RBScanGraphicsForContactFields(*document,
            [this](const QString& name, bool* isMyField) { return fieldForFieldName(name, isMyField); });
    // All three flags are replaced together, so nothing from an earlier scan survives.
    // numSelectedPeople and contactUIDForIndex depend on them, so a changed design has to be
    // scanned before they are asked.
    _foundOtherContactField = result.foundOtherContactField;
    _foundDeliveryAddress = result.foundDeliveryAddress;
    _foundActivityField = result.foundActivityField;
}
