/*
 * Reads a folder of card-stock files into maker lists and derives the wizard's menus, rows and
 * texts from them. buildManufacturerArrays does the disk work for one project folder; the menu,
 * row and search functions then work on the lists or cards passed to them. Several functions have
 * to count alike: manufacturerPopupItems with manufacturerAtIndex and discManufacturerAtIndex, and
 * envelopeRowCount with envelopeRecordAtRow, because a separator added by one must be skipped by
 * the other. The only state kept between calls is the card-stock path.
 */
#include "labelora/shell/RBCardStockCatalog.h"

#include "labelora/shell/RBLabelLayoutRecord.h"
#include "labelora/shell/RBProjectTypes.h"

#include "frameworks/RUDazizodazi/EncryptedPropertyList.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace rbcardstock {

const QString CardStockPasswordKey = QStringLiteral("Card Stock Password");
const QString SeparatorRowText = QStringLiteral("-----------");

namespace {

// Holds the one path that cardStockPath fills and setCardStockPath replaces. As a static inside a
// function it is built at first use, whatever the order in which globals are set up.
QString& storedCardStockPath()
{
    static QString path;
    return path;
}

} // namespace

QString cardStockPath()
{
    QString& path = storedCardStockPath();
    if (path.isEmpty())
        path = platform::Bundle::mainBundle().resourcePath() + QStringLiteral("/Card Stocks/");
    return path;
}

void setCardStockPath(const QString& path)
{
    // An empty path stays empty instead of becoming "/", so the next cardStockPath call works out
    // the resource folder again. "/opt/cards" is stored as "/opt/cards/".
    storedCardStockPath() = path.endsWith(u'/') || path.isEmpty() ? path : path + u'/';
}

// Sorts each file into a list by the ending of its name. Disc projects fill the us list alone; in
// other projects "-Letter" files go to us and the rest to a4. Files are read in name order, which
// is therefore the order of the makers.
RBManufacturerLists buildManufacturerArrays(const QString& folder, bool isDiscProject)
{
    RBManufacturerLists lists;
    const QString password
        = platform::UserDefaults::standardUserDefaults().stringForKey(CardStockPasswordKey);
    std::optional<RBManufacturerEntry> generic;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& file : files) {
        // Custom.plist is also the name under which rbcustomlayouts saves the user's layouts, so
        // it is not taken for a maker.
        if (file.suffix() != QLatin1String("plist") || file.fileName() == QLatin1String("Custom.plist"))
            continue;
        const std::optional<QVariantList> cards = arrayWithContentsOfEncryptedFile(file.filePath(), password);
        if (!cards) {
            platform::logWarning(
                QStringLiteral("the card-stock file %1 cannot be read").arg(file.filePath()));
            continue;
        }
        // The name less its last extension: "Encre.com-A4.plist" gives "Encre.com-A4".
        QString name = file.fileName().chopped(6);
        if (isDiscProject) {
            RBManufacturerEntry entry { name, *cards };
            // Held back here and put in front after the loop, whatever its place in name order.
            if (name.startsWith(QLatin1String("Generic")))
                generic = std::move(entry);
            else
                lists.us.append(std::move(entry));
        } else if (name.endsWith(QLatin1String("-Letter"))) {
            // "-Letter" has 7 characters: "Encre.com-Letter" is listed as "Encre.com".
            name.chop(7);
            lists.us.append({ name, *cards });
        } else {
            // A name with neither ending also lands in the metric list and keeps its full text.
            if (name.endsWith(QLatin1String("-A4")))
                name.chop(3);
            lists.a4.append({ name, *cards });
        }
    }
    if (isDiscProject) {
        if (generic)
            lists.us.prepend(*generic);
        return lists;
    }
    // Only the first maker of each list gets the mark, so this has to wait until the lists are
    // complete. The tests keep element 0 from being read in an empty list.
    if (!lists.us.isEmpty())
        lists.us[0].paperManufacturer += QStringLiteral(" (US)");
    if (!lists.a4.isEmpty())
        lists.a4[0].paperManufacturer += QStringLiteral(" (Metric)");
    return lists;
}

// Joins three runs: the known first folders in the order given here, then unknown folders by name,
// then the "All ..." folders. A known name without a folder is left out.
QStringList buildLabelsProjectArray(const QString& folder)
{
    const QStringList first = { QStringLiteral("Address Labels"), QStringLiteral("Activity Reports"),
        QStringLiteral("Contact Lists"), QStringLiteral("Envelopes"), QStringLiteral("Fax Covers"),
        QStringLiteral("Invoices"), QStringLiteral("Letterhead") };
    const QStringList last = { QStringLiteral("All Avery"), QStringLiteral("All DYMO"),
        QStringLiteral("All Seiko"), QStringLiteral("All Brother") };
    QStringList localizedFirst;
    QStringList localizedLast;
    // Folders are matched against the texts layoutSheetString returns, not against the keys, so
    // the folder names on disk must equal those texts.
    for (const QString& key : first)
        localizedFirst.append(rbproject::layoutSheetString(key));
    for (const QString& key : last)
        localizedLast.append(rbproject::layoutSheetString(key));

    const QStringList folders = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    QStringList projects;
    for (const QString& name : localizedFirst) {
        if (folders.contains(name))
            projects.append(name);
    }
    for (const QString& name : folders) {
        if (!localizedFirst.contains(name) && !localizedLast.contains(name))
            projects.append(name);
    }
    for (const QString& name : localizedLast) {
        if (folders.contains(name))
            projects.append(name);
    }
    return projects;
}

QList<RBMenuItem> manufacturerPopupItems(const RBManufacturerLists& lists, bool isDiscProject)
{
    QList<RBMenuItem> items;
    for (const RBManufacturerEntry& e : lists.us)
        items.append({ e.paperManufacturer });
    // The separator exists only between two filled lists; manufacturerAtIndex relies on the same
    // condition.
    if (!lists.us.isEmpty() && !lists.a4.isEmpty())
        items.append({ QString(), true });
    for (const RBManufacturerEntry& e : lists.a4)
        items.append({ e.paperManufacturer });
    // A blank item keeps the menu from being empty. It stands for no maker, and both index
    // functions answer none for it.
    if (items.isEmpty())
        items.append({ QStringLiteral(" ") });
    if (isDiscProject) {
        // Prepending the separator first leaves "All" at 0, the separator at 1 and the makers from
        // 2 on, as discManufacturerAtIndex expects.
        items.prepend({ QString(), true });
        items.prepend({ rbproject::layoutSheetString(QStringLiteral("All")) });
    }
    return items;
}

std::optional<RBManufacturerEntry> manufacturerAtIndex(const RBManufacturerLists& lists, qint64 index)
{
    if (index < 0)
        return std::nullopt;
    if (index < lists.us.size())
        return lists.us[index];
    // With 3 us makers the separator is at 3 and the first metric maker at 4: 4 - (3 + 1) = 0.
    // Index 3 gives -1 and so none. Without us makers there is no separator to skip.
    const qint64 metric = index - (lists.us.isEmpty() ? 0 : lists.us.size() + 1);
    if (metric < 0 || metric >= lists.a4.size())
        return std::nullopt;
    return lists.a4[metric];
}

std::optional<RBManufacturerEntry> discManufacturerAtIndex(
    const RBManufacturerLists& lists, qint64 index, const QString& allTitle)
{
    if (index == 0) {
        RBManufacturerEntry all { allTitle, {} };
        for (const RBManufacturerEntry& e : lists.us)
            all.cards += e.cards;
        return all;
    }
    if (index < 2 || index - 2 >= lists.us.size())
        return std::nullopt;
    return lists.us[index - 2];
}

namespace {

// Collects the distinct label types of one sheet. A sheet without labels gives an empty set and so
// matches no type.
QSet<QString> discLabelTypesOf(const QVariantMap& card)
{
    QSet<QString> types;
    for (const QVariant& label : card.value(QStringLiteral("labels")).toList())
        types.insert(label.toMap().value(QStringLiteral("labelType")).toString());
    return types;
}

} // namespace

QList<RBMenuItem> discLabelTypeItems(const QVariantList& cards, const QString& allTitle)
{
    QSet<QString> present;
    for (const QVariant& card : cards)
        present.unite(discLabelTypesOf(card.toMap()));
    QList<RBMenuItem> items { { allTitle }, { QString(), true } };
    const QList<rblayout::DiscLabelType>& types = rblayout::discLabelTypes();
    for (qsizetype i = 0; i < types.size(); ++i) {
        if (present.contains(types[i].identifier))
            items.append({ types[i].displayName });
        // Tested for absent types too, because a group has to be closed even when its last type
        // does not occur. A group that added nothing finds a separator already last and adds no
        // second one. VHS gets none after it, so the next group follows it directly.
        const bool groupEnds = i + 1 == types.size() || types[i + 1].group != types[i].group;
        if (groupEnds && types[i].group != QLatin1String("VHS") && !items.last().separator)
            items.append({ QString(), true });
    }
    // When no type occurs, this also removes the separator after "All", which then stands alone.
    if (items.last().separator)
        items.removeLast();
    return items;
}

QVariantList cardsWithDiscLabelType(const QVariantList& cards, const QString& identifier)
{
    QVariantList kept;
    for (const QVariant& card : cards) {
        if (discLabelTypesOf(card.toMap()).contains(identifier))
            kept.append(card);
    }
    return kept;
}

qint64 envelopeRowCount(const QList<RBManufacturerEntry>& makers)
{
    qint64 rows = 0;
    // Makers with 2 and 3 sheets take 2 + 1 + 3 = 6 rows. A maker without sheets still counts its
    // separator.
    for (qsizetype i = 0; i < makers.size(); ++i)
        rows += makers[i].cards.size() + (i > 0 ? 1 : 0);
    return rows;
}

// Walks the makers with start as the first row of the current one. With 2 and 3 sheets, row 2 is
// the separator and row 3 the second maker's first sheet. A negative row or one past the end gives
// none.
std::optional<QVariantMap> envelopeRecordAtRow(const QList<RBManufacturerEntry>& makers, qint64 row)
{
    qint64 start = 0;
    for (qsizetype i = 0; i < makers.size(); ++i) {
        if (i > 0) {
            if (row == start)
                return std::nullopt; // the separator before this maker
            ++start;
        }
        const qint64 count = makers[i].cards.size();
        if (row >= start && row < start + count)
            return makers[i].cards[row - start].toMap();
        start += count;
    }
    return std::nullopt;
}

// The unit is only a label here: width and height are shown as the record holds them, without
// conversion. The texts go into one arg call, so a "%1" inside a paper code or description is not
// taken for a placeholder.
QString rowText(const QVariantMap& record, qint64 projectType)
{
    const QString unit = rblayout::usesInches(record) ? QStringLiteral("in") : QStringLiteral("mm");
    const QString code = record.value(QStringLiteral("paperCode")).toString();
    const QString width = record.value(QStringLiteral("labelWidth")).toString();
    const QString height = record.value(QStringLiteral("labelHeight")).toString();
    if (projectType == rbproject::Envelopes)
        return QStringLiteral("%1 (%2x%3 %4)").arg(code, width, height, unit);
    if (projectType == rbproject::DiscLabels)
        return code;
    return QStringLiteral("%1 - %2 (%3x%4 %5)")
        .arg(code, record.value(QStringLiteral("description")).toString(), width, height, unit);
}

QVariantList searchPaperCode(const QVariantList& cards, const QString& text, bool isDiscProject)
{
    if (text.isEmpty())
        return cards;
    QVariantList kept;
    for (const QVariant& card : cards) {
        const QString code = card.toMap().value(QStringLiteral("paperCode")).toString();
        // Searching "516" keeps "5160" in both cases, but "L5160" only for discs.
        if (isDiscProject ? code.contains(text, Qt::CaseInsensitive)
                          : code.startsWith(text, Qt::CaseSensitive))
            kept.append(card);
    }
    return kept;
}

} // namespace rbcardstock
