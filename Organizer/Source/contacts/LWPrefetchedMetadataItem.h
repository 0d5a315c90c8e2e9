// One result of the mail search with its attributes read once: the query's
// own attributes are copied when it is made, any other is read on first use
// and kept, a missing one included. `userInfo` is the block's mark: 2 when
// the person is among both authors and recipients, 1 authors only, 0 else.
#pragma once

#include "platform/metadata/MailQuery.h"

#include <QHash>
#include <QVariant>

extern const QString LWMailSubjectAttribute; // "kMDItemSubject"
extern const QString LWMailCreationDateAttribute; // "kMDItemContentCreationDate"
extern const QString LWMailModificationDateAttribute; // "kMDItemContentModificationDate"
extern const QString LWMailRecipientsAttribute; // "kMDItemRecipientEmailAddresses"
extern const QString LWMailAuthorsAttribute; // "kMDItemAuthorEmailAddresses"
extern const QString LWMailPathAttribute; // "kMDItemPath"

class LWPrefetchedMetadataItem {
public:
    LWPrefetchedMetadataItem(const platform::MailQuery& query, qsizetype index);
    explicit LWPrefetchedMetadataItem(platform::MailItem item);

    QVariant valueForAttribute(const QString& attribute) const;
    QVariantMap valuesForAttributes(const QStringList& attributes) const;
    static QStringList valueListAttributes();

    int userInfo() const { return _userInfo; }
    void setUserInfo(int info) { _userInfo = info; }
    // Marks the item from the person's addresses, compared without case.
    void markForAddresses(const QStringList& addresses);
    bool operator==(const LWPrefetchedMetadataItem& other) const { return _item.path == other._item.path; }

private:
    QVariant readAttribute(const QString& attribute) const;

    platform::MailItem _item;
    mutable QHash<QString, QVariant> _valueCache;
    int _userInfo = 0;
};
