// The attachments block's show filter: the pop-up's sixteen tags and the
// mask of row kinds each shows, both ways. Tag 14 shows mail from the
// person (0x200), tag 15 mail to the person (0x100).
#pragma once

#include <QtGlobal>

#include <optional>

namespace LWHistoryShowFilter {

constexpr quint32 allRows = 0xFFFFFFFFu;
constexpr quint32 allButMail = 0xFFFFFCFFu;
constexpr quint32 mailToPerson = 0x100;
constexpr quint32 mailFromPerson = 0x200;
constexpr quint32 anyNote = 0x1F;
constexpr quint32 plainNotes = 0x10;
constexpr quint32 fileAttachments = 0x20;
constexpr quint32 events = 0x40;
constexpr quint32 tasks = 0x80;

// None for an unknown tag; `restartsMail` tells whether the mail search is
// to be made anew.
std::optional<quint32> maskForTag(int tag, bool* restartsMail = nullptr);
// The tag of the first rule the mask meets, or none.
std::optional<int> tagForMask(quint32 mask);

} // namespace LWHistoryShowFilter
