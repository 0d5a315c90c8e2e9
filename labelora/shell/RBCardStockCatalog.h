// The card-stock folder of the resources and what the wizard's paper step
// builds from it: the paper maker lists of a project folder, the maker pop-up,
// the paper list's rows and texts, the project folder list and the searches.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// One card-stock file: its records ("cards") and its maker name.
struct RBManufacturerEntry {
    QString paperManufacturer;
    QVariantList cards;
};

struct RBManufacturerLists {
    QList<RBManufacturerEntry> us;
    QList<RBManufacturerEntry> a4;
};

// One item of the maker pop-up or of the disc label type pop-up.
struct RBMenuItem {
    QString title;
    bool separator = false;

    bool operator==(const RBMenuItem&) const = default;
};

namespace rbcardstock {

// The resource folder "Card Stocks" followed by a slash, worked out once.
QString cardStockPath();
// For tests and for programs whose resources lie elsewhere.
void setCardStockPath(const QString& path);

// The setting that holds the password of enciphered card-stock files.
extern const QString CardStockPasswordKey; // "Card Stock Password"

// Both maker lists of one project folder (a path ending in a slash). A file
// that cannot be read adds no maker and logs a warning naming it.
RBManufacturerLists buildManufacturerArrays(const QString& folder, bool isDiscProject);
// The project folders of the card-stock folder in the wizard's order.
QStringList buildLabelsProjectArray(const QString& folder);

// The maker pop-up's items.
QList<RBMenuItem> manufacturerPopupItems(const RBManufacturerLists& lists, bool isDiscProject);
// The entry a menu index of the maker pop-up stands for; none for the
// separator and past the end.
std::optional<RBManufacturerEntry> manufacturerAtIndex(const RBManufacturerLists& lists, qint64 index);
// Disc makers: index 0 ("All") joins every entry's cards; 1 is the separator.
std::optional<RBManufacturerEntry> discManufacturerAtIndex(
    const RBManufacturerLists& lists, qint64 index, const QString& allTitle);
// The disc label type pop-up for the sheets: "All", a separator, then the
// display names of the label types that occur, group by group with a
// separator after each group that added one (none at the end).
QList<RBMenuItem> discLabelTypeItems(const QVariantList& cards, const QString& allTitle);
// The sheets that have a label of the identifier.
QVariantList cardsWithDiscLabelType(const QVariantList& cards, const QString& identifier);

// Envelope rows: every sheet of every maker of one list, one separator row
// (no record) between two makers.
qint64 envelopeRowCount(const QList<RBManufacturerEntry>& makers);
std::optional<QVariantMap> envelopeRecordAtRow(const QList<RBManufacturerEntry>& makers, qint64 row);

// The paper list's text of a record: kind 0 envelopes, 6 disc labels, else others.
QString rowText(const QVariantMap& record, qint64 projectType);
// The text of a separator row of the envelope list.
extern const QString SeparatorRowText; // "-----------"

// Paper-code search: disc labels keep codes containing the text in any case,
// others codes beginning with it, case-sensitively. An empty text keeps all.
QVariantList searchPaperCode(const QVariantList& cards, const QString& text, bool isDiscProject);

} // namespace rbcardstock
