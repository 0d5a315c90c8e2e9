// Prefetched mail results.
#include "Organizer/Source/contacts/LWPrefetchedMetadataItem.h"

const QString LWMailSubjectAttribute = QStringLiteral("kMDItemSubject");
const QString LWMailCreationDateAttribute = QStringLiteral("kMDItemContentCreationDate");
const QString LWMailModificationDateAttribute = QStringLiteral("kMDItemContentModificationDate");
const QString LWMailRecipientsAttribute = QStringLiteral("kMDItemRecipientEmailAddresses");
const QString LWMailAuthorsAttribute = QStringLiteral("kMDItemAuthorEmailAddresses");
const QString LWMailPathAttribute = QStringLiteral("kMDItemPath");

// Takes the item out of the results and hands it to the other constructor, which fills the cache,
// so the query is not needed afterwards.
LWPrefetchedMetadataItem::LWPrefetchedMetadataItem(const platform::MailQuery& query, qsizetype index)
    : LWPrefetchedMetadataItem(query.results().value(index))
{
}

LWPrefetchedMetadataItem::LWPrefetchedMetadataItem(platform::MailItem item)
    : _item(std::move(item))
{
    // Only values that are present are cached here. A missing date is looked up again on first use
    // and is then stored as a miss.
    for (const QString& attribute : valueListAttributes()) {
        const QVariant value = readAttribute(attribute);
        if (value.isValid())
            _valueCache.insert(attribute, value);
    }
}

// The path is not in this list, so it enters the cache only when somebody asks for it.
QStringList LWPrefetchedMetadataItem::valueListAttributes()
{
    return { LWMailSubjectAttribute, LWMailCreationDateAttribute, LWMailModificationDateAttribute,
        LWMailRecipientsAttribute, LWMailAuthorsAttribute };
}

// An invalid QVariant means the value is missing. Invalid dates, an empty path and unknown
// attribute names give one; the subject and the address lists are passed on as they are, even when
// empty.
QVariant LWPrefetchedMetadataItem::readAttribute(const QString& attribute) const
{
    if (attribute == LWMailSubjectAttribute)
        return _item.subject;
    if (attribute == LWMailCreationDateAttribute)
        return _item.creationDate.isValid() ? QVariant(_item.creationDate) : QVariant();
    if (attribute == LWMailModificationDateAttribute)
        return _item.modificationDate.isValid() ? QVariant(_item.modificationDate) : QVariant();
    if (attribute == LWMailRecipientsAttribute)
        return _item.recipientAddresses;
    if (attribute == LWMailAuthorsAttribute)
        return _item.authorAddresses;
    if (attribute == LWMailPathAttribute)
        return _item.path.isEmpty() ? QVariant() : QVariant(_item.path);
    return {};
}

QVariant LWPrefetchedMetadataItem::valueForAttribute(const QString& attribute) const
{
    // Searching for the entry, and not just its value, tells a stored miss from an attribute that
    // was never read.
    const auto cached = _valueCache.constFind(attribute);
    if (cached != _valueCache.cend())
        return *cached;
    // A miss is kept too, as an invalid value.
    const QVariant value = readAttribute(attribute);
    // The cache is mutable, so this const method can change the object. Calls on one item from
    // several threads would need a lock.
    _valueCache.insert(attribute, value);
    return value;
}

QVariantMap LWPrefetchedMetadataItem::valuesForAttributes(const QStringList& attributes) const
{
    QVariantMap values;
    for (const QString& attribute : attributes) {
        const QVariant value = valueForAttribute(attribute);
        // Missing attributes are left out, so the map can hold fewer keys than were asked for.
        if (value.isValid())
            values.insert(attribute, value);
    }
    return values;
}

void LWPrefetchedMetadataItem::markForAddresses(const QStringList& addresses)
{
    // True as soon as one of the person's addresses equals one in the list, ignoring case. An
    // empty list on either side gives false.
    const auto meets = [&](const QStringList& found) {
        for (const QString& address : addresses) {
            for (const QString& other : found) {
                if (address.compare(other, Qt::CaseInsensitive) == 0)
                    return true;
            }
        }
        return false;
    };
    const bool recipient = meets(valueForAttribute(LWMailRecipientsAttribute).toStringList());
    const bool author = meets(valueForAttribute(LWMailAuthorsAttribute).toStringList());
    // A person who is only a recipient gets 0, the same as one who is in neither list; author
    // alone gives 1, and both give 2. Any mark set earlier through setUserInfo is overwritten.
    _userInfo = recipient && author ? 2 : (author ? 1 : 0);
}
