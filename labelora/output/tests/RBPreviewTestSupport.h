// A document window as the preview sees it, over the merge test folders, and
// label sheets of imported rows or of contacts.
#pragma once

#include "labelora/output/tests/RBMergeTestSupport.h"

#include "labelora/output/RBCreateController.h"

#include "platform/text/Font.h"
#include "platform/text/TextAttributes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace preview_test {

using namespace merge_test;

// Stands in for the document window the preview talks to. What the preview asks for comes from
// plain fields a test can set (zoom, locked, windowWidget), and what it sends is kept in
// sliderValues and pageSetups, so a test can read back the calls and their order.
class PreviewWindow : public TestServer, public RBCreateController::WindowController {
public:
    using TestServer::TestServer;
    RBDocument* document() const override { return rbDocument(); }
    double zoomFactor() const override { return zoom; }
    void setZoomSliderValue(double value) override { sliderValues.append(value); }
    bool textIsLocked() const override { return locked; }
    QWidget* sheetParentWindow() const override { return windowWidget; }
    void initializePageSetup() override { ++pageSetups; }
    // The base class sets up the document first, since the preview's new rendering view is built
    // from the result. The preview pointer is null until showPreview() sets it, so a test that
    // shows no preview gets only the base setup.
    void setupForDocument() override
    {
        TestServer::setupForDocument();
        if (preview)
            preview->updateViewWithNewRenderingView(true);
    }

    double zoom = 1;
    bool locked = false;
    QWidget* windowWidget = nullptr;
    RBCreateController* preview = nullptr;
    int pageSetups = 0;
    QList<double> sliderValues;
};

// Fixture in which the window is built on first use and the preview only on request. Tests fill
// the document with one of the sheet methods and call showPreview() when they need the controller
// on screen.
class CreateController : public MergeTest {
protected:
    // The preview goes first, because it was given the window and the area. The posted deferred
    // deletes are then run by hand, as no event loop is running to do it, and the window's raw
    // pointer is cleared before the base class tears down the rest.
    void TearDown() override
    {
        preview.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (_window)
            _window->preview = nullptr;
        MergeTest::TearDown();
    }

    // A new preview shown in the area, all of it but the bar.
    void showPreview()
    {
        preview = std::make_unique<RBCreateController>();
        // The link is made in both directions: the window needs the preview to pass on document
        // setups, and the preview needs the window before it shows a page.
        window().preview = preview.get();
        window().windowWidget = &area;
        preview->setWindowController(&window());
        preview->showPageInView(
            &area, QRectF(0, 0, area.width(), area.height() - RBCreateController::buttonBarHeight));
    }

    // Built once and then kept. The address book and calendar store must come before the window,
    // which takes raw pointers to both.
    PreviewWindow& window()
    {
        if (!_window) {
            _book = std::make_unique<platform::ABAddressBook>(cardsFolder());
            _store = std::make_unique<platform::CalCalendarStore>(calendarsFolder());
            _window = std::make_unique<PreviewWindow>(_book.get(), _store.get(), environment());
            _window->setDocument(&document);
        }
        return *_window;
    }

    // Across, 18 + 3 × 180 + 2 × 9 = 576 of the 612 points are used; down, 36 + 10 × 72 = 756 of
    // 792. Columns therefore start at 18, 207 and 396.
    static QVariantMap thirtyLabelSheet()
    {
        return QVariantMap { { "documentType", 1 }, { "labelType", 1 }, { "pageWidth", 612.0 },
            { "pageHeight", 792.0 }, { "labelWidth", 180.0 }, { "labelHeight", 72.0 }, { "topMargin", 36.0 },
            { "leftMargin", 18.0 }, { "hLabelSpace", 9.0 }, { "numRows", 10 }, { "numColumns", 3 },
            { "startLabel", 1 } };
    }

    // The box's text is the field's name, and the whole run carries the field attribute, which is
    // what marks it for replacement by a record's value.
    std::shared_ptr<RBTextArea> textBox(const QString& fieldName, const QRectF& bounds, qint64 role = 0)
    {
        QVariantMap attributes {
            { platform::FontAttributeName,
                platform::Font::fontWithName(QStringLiteral("Helvetica"), 10).attributeValue() },
            { ABSFieldAttributeName, window().fieldAttributeForFieldString(fieldName) }
        };
        auto box = std::make_shared<RBTextArea>();
        box->setBounds(bounds);
        box->setContents(platform::AttributedString(fieldName, attributes));
        box->setTextBoxType(role);
        box->setDocument(&document);
        return box;
    }

    // Existing pages are removed from the front until none is left, so the given page is the
    // design's only one.
    void setPage(const RBPage& page)
    {
        while (document.numPages() > 0)
            document.removePageAtIndex(0);
        document.addPageWithGraphics(page);
    }

    // The 30-label sheet with a text box of the first imported column, and that many records.
    void sheetWithRecords(int records)
    {
        QStringList rows;
        for (int i = 0; i < records; ++i)
            rows.append(QStringLiteral("R%1").arg(i));
        // With one column, each string in the list is a record of its own: three records give
        // "R0", "R1" and "R2".
        document.setImportTextArray(rows, 1);
        document.dimensionInfo() = thirtyLabelSheet();
        setPage({ { textBox(QStringLiteral("Import Field 1"), QRectF(10, 10, 160, 40)) } });
    }

    // The 30-label sheet of three contacts with an address box of the chosen address.
    void sheetOfContacts()
    {
        // The first two contacts have a preferred work address and a home address, and the third
        // has none, so a choice of address meets both cases.
        writeCard("ann",
            { "UID:ann", "N:Able;Ann;;;", "item1.ADR;TYPE=WORK,PREF:;;1 Work Way;Worktown;;11111;",
                "item2.ADR;TYPE=HOME:;;2 Home Lane;Hometown;;22222;" });
        writeCard("bob",
            { "UID:bob", "N:Baker;Bob;;;", "item1.ADR;TYPE=WORK,PREF:;;3 Office Row;Worktown;;11111;",
                "item2.ADR;TYPE=HOME:;;4 House Road;Hometown;;22222;" });
        writeCard("cat", { "UID:cat", "N:Cole;Cat;;;" });
        document.dimensionInfo() = thirtyLabelSheet();
        QVariantMap identity
            = window().fieldAttributeForFieldString(QStringLiteral("Identity Address (1-line)"));
        // The chosen address travels in the field attribute itself, here as index 0. The box made
        // by textBox() lacks this key, so its contents are set again below.
        identity.insert(QStringLiteral("RBIdentityFieldIndex"), 0);
        auto box = textBox(QStringLiteral("Identity Address (1-line)"), QRectF(10, 10, 160, 40),
            RBTextArea::DeliveryAddressBox);
        box->setContents(platform::AttributedString(QStringLiteral("Identity Address (1-line)"),
            { { platform::FontAttributeName,
                  platform::Font::fontWithName(QStringLiteral("Helvetica"), 10).attributeValue() },
                { ABSFieldAttributeName, identity } }));
        setPage({ { box } });
        // The order matters: the group is selected and the book read before rows of people can be
        // chosen, and the selected people are collected before the design is scanned for the
        // fields it uses.
        window().groupTable().selectRowIndexes({ 0 });
        window().readAddressBook();
        window().personTable().selectRowIndexes({ 0, 1, 2 });
        window().buildSelectedPeopleArray();
        window().scanGraphicsForContactFields();
    }

    // Members are destroyed in reverse order, so the preview goes before the area, and the window
    // before the two stores it points to.
    std::unique_ptr<platform::ABAddressBook> _book;
    std::unique_ptr<platform::CalCalendarStore> _store;
    std::unique_ptr<PreviewWindow> _window;
    QWidget area;
    std::unique_ptr<RBCreateController> preview;
};

} // namespace preview_test
