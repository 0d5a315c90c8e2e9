// A person (or a company) of the address book.
#pragma once

#include "platform/addressbook/ABRecord.h"

#include <QByteArray>

#include <memory>

namespace platform {

class ABPerson : public ABRecord {
public:
    // A new person with a fresh unique id ("<UUID>:ABPerson").
    ABPerson();
    // A person read back under the id it was stored with.
    explicit ABPerson(QString uniqueId);

    static std::shared_ptr<ABPerson> person() { return std::make_shared<ABPerson>(); }

    // The declared type of a person property, kABErrorInProperty for none.
    static ABPropertyType typeOfProperty(const QString& property);
    static QStringList properties();

    // The picture of the card as encoded image data; empty when none.
    const QByteArray& imageData() const { return _imageData; }
    void setImageData(const QByteArray& data) { _imageData = data; }

private:
    QByteArray _imageData;
};

using ABPersonRef = std::shared_ptr<ABPerson>;

} // namespace platform
