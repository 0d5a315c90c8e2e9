// The resources of the address book and of the card, from the source tree.
#include "frameworks/QKDataModelGUI/LWFrameworkBundle.h"
#include "platform/addressbook/ABPhoneFormats.h"

#include <gtest/gtest.h>

namespace {

class ContactsResources : public ::testing::Environment {
public:
    void SetUp() override
    {
        ABSetFrameworkBundle(platform::Bundle::withPath(QStringLiteral(ADDRESS_BOOK_RESOURCES)));
        lwSetFrameworkBundle(platform::Bundle::withPath(QStringLiteral(CARD_RESOURCES)));
    }
};

const ::testing::Environment* const contactsResources
    = ::testing::AddGlobalTestEnvironment(new ContactsResources); // gtest owns it

} // namespace
