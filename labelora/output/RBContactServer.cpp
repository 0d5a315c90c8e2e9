// The merge data of a document window: its thin members hand each question to
// the class that answers it.
#include "labelora/output/RBContactServer.h"

#include "labelora/model/RBDocument.h"
#include "labelora/model/RBImage.h"
#include "labelora/model/RBTextArea.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/calendarstore/CalCalendarStore.h"

const QString RBProcessSearchStringNotification = QStringLiteral("RBProcessSearchStringNotification");
const QString RBSearchTextStr = QStringLiteral("RBSearchTextStr");
const QString RBMePersonChangedNotification = QStringLiteral("RBMePersonChangedNotification");

// Delegates to the other constructor, so the observers are registered once, by that constructor's
// body.
RBContactServer::RBContactServer()
    : RBContactServer(&platform::ABAddressBook::sharedAddressBook(),
        &platform::CalCalendarStore::defaultCalendarStore(), RBMergeEnvironment::processEnvironment())
{
}

// Members are initialised in the order the class declares them: _environment is filled before
// _formats, which is built from it. Swapping the two declarations would build the formats from an
// unset environment.
RBContactServer::RBContactServer(platform::ABAddressBook* addressBook,
    platform::CalCalendarStore* calendarStore, RBMergeEnvironment environment)
    : _addressBook(addressBook)
    , _calendarStore(calendarStore)
    , _environment(std::move(environment))
{
    observe();
}

RBContactServer::~RBContactServer() = default;

void RBContactServer::observe()
{
    // Both handlers capture this, which is one reason the class cannot be copied. No sender is
    // named here; processContactSearchStr has to tell its own search field from others.
    _observer.observe(RBMePersonChangedNotification, nullptr,
        [this](const platform::Notification& notification) { mePersonChanged(notification); });
    _observer.observe(RBProcessSearchStringNotification, nullptr,
        [this](const platform::Notification& notification) { processContactSearchStr(notification); });
}

RBDocument* RBContactServer::rbDocument() const
{
    // Null both when no document is set and when the document is of another class, so callers test
    // one pointer for both cases.
    return dynamic_cast<RBDocument*>(document());
}
