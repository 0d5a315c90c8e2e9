/*
 * Narrows a list of people word by word. recordsMatchingSearchStr asks the address book about each
 * word, then uses unionArray, which despite its name keeps what two lists share, to shrink the
 * running result and tie it to the source list. People are compared by pointer, so a match counts
 * only when the source holds the very object the address book returned.
 */
#include "labelora/output/RBContactSearch.h"

#include "platform/addressbook/ABAddressBook.h"

#include <QSet>

#include <optional>

namespace rb_contact_search {

PersonList recordsMatchingSearchStr(const platform::ABAddressBook* addressBook, const QString& text,
    const PersonList& source, platform::ABSearchComparison comparison)
{
    if (text.isEmpty())
        return source;
    if (!addressBook)
        return {};
    const QStringList properties = platform::ABPerson::properties();
    std::optional<PersonList> running;
    for (const QString& word : text.split(QLatin1Char(' '))) {
        std::vector<platform::ABSearchElementRef> elements;
        for (const QString& property : properties)
            elements.push_back(platform::ABSearchElement::searchElementForProperty(property, {}, {}, word, comparison));
        PersonList matches;
        for (const auto& record : addressBook->recordsMatchingSearchElement(
                 platform::ABSearchElement::searchElementForConjunction(platform::kABSearchOr, elements))) {
            if (auto person = std::dynamic_pointer_cast<platform::ABPerson>(record))
                matches.append(std::move(person));
        }
        // The first word has no running result yet, so its matches start it. An unset optional is
        // not an empty list: once a word matches nobody, the result stays empty for the words
        // after it.
        running = unionArray(running ? unionArray(*running, matches) : matches, source);
    }
    return running.value_or(PersonList());
}

PersonList unionArray(const PersonList& first, const PersonList& second)
{
    // The result takes its order and any repeats from the walked list: with sizes 3 and 5 it
    // follows the list of 3.
    const bool firstIsShorter = first.size() < second.size();
    const PersonList& walked = firstIsShorter ? first : second;
    const PersonList& other = firstIsShorter ? second : first;
    QSet<const platform::ABPerson*> members;
    for (const platform::ABPersonRef& person : other)
        members.insert(person.get());
    PersonList both;
    for (const platform::ABPersonRef& person : walked) {
        if (members.contains(person.get()))
            both.append(person);
    }
    return both;
}

} // namespace rb_contact_search
