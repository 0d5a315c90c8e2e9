// The merge of a document window for the benchmarks: the shared card folder
// as its address book, a design of merged text boxes and its records selected.
#pragma once

#include "bench/CardFolder.h"

#include "labelora/model/RBDocument.h"
#include "labelora/model/RBTextArea.h"
#include "labelora/output/RBContactServer.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/calendarstore/CalCalendarStore.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/text/Font.h"
#include "platform/text/TextAttributes.h"

#include <QDir>
#include <QTemporaryDir>

namespace bench {

// Puts together a merge that benchmarks can draw or print: cards feed the address book, the book
// feeds the server, and the server fills the fields of the document's text boxes. A sheet function
// sets the label layout and the page first, and selectRecords follows, because it scans the
// graphics for their fields. The server type is a parameter, so a benchmark can supply a subclass
// of the contact server. The user defaults are static because the environment keeps only a pointer
// to them.
inline RBMergeEnvironment environment()
{
    RBMergeEnvironment environment = RBMergeEnvironment::processEnvironment();
    static platform::UserDefaults defaults(QStringLiteral("com.varimel.Labelora.render-bench"));
    environment.defaults = &defaults;
    return environment;
}

inline QTemporaryDir& workFolder()
{
    static QTemporaryDir folder;
    return folder;
}

// The merge of a window: a card folder, "All" and its first records selected.
template <class Server> struct BasicMerge {
    explicit BasicMerge(int cards = cardCount)
        : book(cardFolder(cards))
        , store(QDir(cardFolder(cards)).filePath("none"))
    {
        server.setDocument(&document);
    }

    // The order of these members matters: the server takes pointers to the book and the store, so
    // it is declared after them, constructed last and destroyed first.
    platform::ABAddressBook book;
    platform::CalCalendarStore store;
    RBDocument document;
    Server server { &book, &store, environment() };

    platform::AttributedString field(const QString& name, double size)
    {
        // The field's name serves both as the visible text and as the key for the attribute that
        // ties the text to a contact field.
        return platform::AttributedString(name,
            { { platform::FontAttributeName,
                  platform::Font::fontWithName(QStringLiteral("Helvetica"), size).attributeValue() },
                { ABSFieldAttributeName, server.fieldAttributeForFieldString(name) } });
    }
    // The box belongs to the document but is on no page until the caller hands it to setPage.
    std::shared_ptr<RBTextArea> box(const platform::AttributedString& text, const QRectF& bounds)
    {
        auto area = std::make_shared<RBTextArea>();
        area->setBounds(bounds);
        area->setContents(text);
        area->setDocument(&document);
        return area;
    }
    void setPage(const RBLayer& graphics)
    {
        // Removes index 0 repeatedly, since the remaining pages move down, then adds a single page
        // with one layer.
        while (document.numPages() > 0)
            document.removePageAtIndex(0);
        document.addPageWithGraphics({ graphics });
    }
    void selectRecords(qint64 count)
    {
        // Needs the page to be in place already. The group is then selected before the address
        // book is read, and the person rows are counted only after that.
        server.scanGraphicsForContactFields();
        server.groupTable().selectRowIndexes({ 0 });
        server.readAddressBook();
        QList<qint64> rows;
        const qint64 available = server.numberOfRowsInTableView(server.personTable());
        // Asking for more records than there are selects them all: with 1,000 wanted and 400
        // listed, rows 0 to 399 are taken.
        for (qint64 row = 0; row < std::min(count, available); ++row)
            rows.append(row);
        server.personTable().selectRowIndexes(rows);
        // Tells the server about the new rows directly.
        server.tableViewSelectionDidChange(server.personTable());
    }
};

using Merge = BasicMerge<RBContactServer>;

// The 30-up address sheet: a preformatted block that shrinks to fit, a merged
// text box with a gradient fill, a counter.
template <class Server> void addressSheet(BasicMerge<Server>& merge)
{
    // The labels fill the sheet evenly: 13.5 + 3 x 189 + 2 x 9 = 598.5 leaves 13.5 of the 612
    // points at the right, and 36 + 10 x 72 = 756 leaves 36 of 792 at the bottom.
    merge.document.dimensionInfo() = QVariantMap { { "documentType", 1 }, { "pageWidth", 612.0 },
        { "pageHeight", 792.0 }, { "labelWidth", 189.0 }, { "labelHeight", 72.0 }, { "topMargin", 36.0 },
        { "leftMargin", 13.5 }, { "hLabelSpace", 9.0 }, { "vLabelSpace", 0.0 }, { "numRows", 10 },
        { "numColumns", 3 }, { "startLabel", 1 } };
    std::shared_ptr<RBTextArea> block
        = merge.server.textObjForPreformattedFieldStr(QStringLiteral("Name + Address"));
    // Ends at x = 126, just short of the two boxes that start at 128.
    block->setBounds(QRectF(6, 4, 120, 60));
    block->setTextResizeMask(RBTextArea::ShrinkFont);
    block->setDocument(&merge.document);
    auto name = merge.box(merge.field("First Last", 9), QRectF(128, 6, 56, 30));
    name->setFillType(RBGraphic::LinearGradientFill);
    auto counter = merge.box(merge.field("Serial Number", 8), QRectF(128, 50, 56, 16));
    merge.setPage({ block, name, counter });
}

} // namespace bench
