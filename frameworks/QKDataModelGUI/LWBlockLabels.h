// The labels a card block offers for its entries, and how a stored label reads:
// a data-model constant reads as its localized text, any other label as stored.
#pragma once

#include <QList>
#include <QString>

struct LWOfferedLabel {
    QString text; // English text, the key of the "Labels" string table
    QString constant;
};

namespace LWBlockLabels {

// Block kinds ("ID" of a "BlockDefaults" entry).
enum BlockKind {
    NameBlock = 0,
    AddressBlock = 1,
    PhoneBlock = 2,
    EmailBlock = 3,
    URLBlock = 4,
    ChatBlock = 5,
    DatesBlock = 6,
    RelationshipsBlock = 7,
    NotesBlock = 8,
    TagsBlock = 9,
    CustomBlock = 10,
    AttachmentsBlock = 11,
};

// The labels of a block with labelled entries, in menu order; empty for other kinds.
const QList<LWOfferedLabel>& offeredLabels(int blockKind);
bool hasDefaultFields(int blockKind);
// The localized text of a label constant, or the label itself.
QString localizedLabel(const QString& label);
// The block's shown name, or "Unknown block %@" with the ID.
QString blockName(int blockKind);

} // namespace LWBlockLabels
