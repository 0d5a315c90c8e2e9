// Attachments block show filter.
#include "Organizer/Source/contacts/LWHistoryShowFilter.h"

namespace LWHistoryShowFilter {

std::optional<quint32> maskForTag(int tag, bool* restartsMail)
{
    // The masks stand in tag order, so tag 5 reads index 4, which is 0xC.
    static const quint32 masks[] = { allRows, 0x3, 0x1, 0x2, 0xC, 0x4, 0x8, 0xC0, 0x40, 0x80, 0x10, 0x20,
        0x300, mailFromPerson, mailToPerson, allButMail };
    if (tag < 1 || tag > 16)
        return std::nullopt;
    // Set for the tags whose mask includes a mail bit. An unknown tag has returned by now and
    // leaves the caller's flag untouched.
    if (restartsMail)
        *restartsMail = tag == 1 || tag == 13 || tag == 14 || tag == 15;
    return masks[tag - 1];
}

std::optional<int> tagForMask(quint32 mask)
{
    const auto has = [mask](quint32 bits) { return (mask & bits) == bits; };
    if (mask == allRows)
        return 1;
    if (mask == allButMail)
        return 16;
    // The first match wins, so pairs come before their single bits: 0x3 gives tag 2, not 3. The
    // two wide masks are tested above because they contain 0x3 as well.
    const std::pair<quint32, int> rules[] = { { 0x3, 2 }, { 0x1, 3 }, { 0x2, 4 }, { 0xC, 5 }, { 0x4, 6 },
        { 0x8, 7 }, { 0xC0, 8 }, { 0x40, 9 }, { 0x80, 10 }, { 0x10, 11 }, { 0x20, 12 }, { 0x300, 13 },
        { mailToPerson, 15 }, { mailFromPerson, 14 } };
    for (const auto& [bits, tag] : rules) {
        if (has(bits))
            return tag;
    }
    return std::nullopt;
}

} // namespace LWHistoryShowFilter
