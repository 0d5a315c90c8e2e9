// The attachments block and note windows: a person with 500 notes, 200
// events and 100 file attachments loaded into the block and re-sorted by
// title; the same rows with 2,000 mails inserted in order and re-sorted; and
// a 200-page PDF note opened in its window.
#include "BenchmarkMain.h"

#include "Organizer/Source/contacts/LWBlockContentViewHistory.h"
#include "Organizer/Source/contacts/LWHistorySorting.h"
#include "Organizer/Source/notes/LWNoteWindowController.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "frameworks/QKDataModel/QKCalendarAttendee.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKPersonFileAttachment.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKQTKit/QKPDFBrowserView.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

// Stores the 800 rows that the block benchmarks load: 500 notes, 200 events and 100 files, each
// tied to one person in its own way. Notes are linked to the person, events reach the person
// through an attendee, and files are the person's children.
struct AttachmentsFixture {
    AttachmentsFixture()
    {
        library = std::make_unique<QKLibrary>(folder.filePath("Bench.qkdb"), QStringLiteral("Bench"), 7);
        platform::Error error;
        library->connectWithError(&error);
        person = std::make_shared<QKPerson>();
        library->addRecord(person);
        for (int index = 0; index < 500; ++index) {
            auto note = std::make_shared<QKNote>();
            // 7919 shares no factor with 500, so the titles are the numbers 0 to 499 once each, in
            // scattered order: index 1 gives 419, index 2 gives 338. Sorting by title therefore
            // has real work to do.
            note->setTitle(QStringLiteral("Note %1").arg((index * 7919) % 500));
            note->setModificationDate(QDateTime::currentDateTimeUtc().addSecs(-index * 60));
            library->addRecord(note);
            note->linkToPerson(person);
        }
        for (int index = 0; index < 200; ++index) {
            auto event = std::make_shared<QKDMCalendarEvent>();
            event->setSummary(QStringLiteral("Event %1").arg(index));
            event->setStartDate(QDateTime::currentDateTimeUtc().addDays(index));
            library->addRecord(event);
            auto attendee = std::make_shared<QKCalendarAttendee>();
            // The event holds no direct link to the person; the attendee's local record is what
            // ties the two together.
            attendee->setLocalRecord(person);
            library->addRecord(attendee);
            event->addAttendee(attendee);
        }
        for (int index = 0; index < 100; ++index) {
            auto file = std::make_shared<QKPersonFileAttachment>();
            // Only the URL is stored. No file is created at that path here.
            file->setURL(QStringLiteral("file:///tmp/attachment-%1.txt").arg(index));
            library->addRecord(file);
            person->addChild(file);
        }
        library->save();
        // The preferences are shared by the whole process, so they are set here once, before any
        // block loads. The second benchmark relies on the title order chosen here when it inserts
        // into the loaded rows.
        LWPreferences::sharedPreferences().setHistoryBlockColumns({ "icon", "title", "modified" });
        LWPreferences::sharedPreferences().setHistoryBlockSortColumnIdentifier("title");
    }

    // Members are destroyed in reverse order, so the library goes before the folder that holds its
    // database file.
    QTemporaryDir folder;
    std::unique_ptr<QKLibrary> library;
    std::shared_ptr<QKPerson> person;
};

// Built on the first call, which comes from inside a benchmark and so after the application object
// exists. Later calls return the same person, so a benchmark that changed it would change the rows
// of the others.
AttachmentsFixture& attachments()
{
    static AttachmentsFixture fixture;
    return fixture;
}

void BM_AttachmentsBlockLoads800Rows(benchmark::State& state)
{
    LWBlockContentViewHistory block;
    block.view();
    block.setRepresentedObject(attachments().person);
    // The block and its person are set up before the loop, so only the loading and sorting of the
    // rows is timed.
    for (auto _ : state) {
        block.loadTableArray();
        benchmark::DoNotOptimize(block.rows().size());
    }
}
BENCHMARK(BM_AttachmentsBlockLoads800Rows)->Unit(benchmark::kMillisecond);

void BM_AttachmentsRowsWith2000MailsInsertAndResort(benchmark::State& state)
{
    LWBlockContentViewHistory block;
    block.view();
    block.setRepresentedObject(attachments().person);
    block.loadTableArray();
    QList<std::shared_ptr<LWPrefetchedMetadataItem>> mails;
    for (int index = 0; index < 2000; ++index) {
        platform::MailItem item;
        // 104729 leaves 729 when divided by 2000 and shares no factor with it, so every topic
        // number comes up once: 0, 729, 1458, 187 and so on.
        item.subject = QStringLiteral("Re: topic %1").arg((index * 104729) % 2000);
        item.creationDate = QDateTime::currentDateTimeUtc().addSecs(-index);
        mails.append(std::make_shared<LWPrefetchedMetadataItem>(item));
    }
    for (auto _ : state) {
        // Each round starts again from the block's own rows. Inserting into a local list keeps the
        // mails of one round out of the next.
        QList<LWHistoryItem> rows = block.rows();
        for (const auto& mail : mails)
            insertHistoryItemSorted(rows, LWHistoryItem::mailItem(mail), { "title", false });
        // The rows are in title order at this point, so sorting by another column has to rearrange
        // the whole list.
        sortHistoryItems(rows, { "modified", true });
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(BM_AttachmentsRowsWith2000MailsInsertAndResort)->Unit(benchmark::kMillisecond);

QByteArray pdfWith200Pages()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    for (int page = 0; page < 200; ++page) {
        // The painter has already begun the first page, so a new one is asked for only from the
        // second on; otherwise the document would have 201.
        if (page > 0)
            writer.newPage();
        painter.drawText(QPointF(400, 800), QStringLiteral("Page %1 of the contract").arg(page + 1));
    }
    // Ending the painter writes the closing part of the PDF into the buffer. Returned earlier, the
    // bytes would be an incomplete document.
    painter.end();
    return bytes;
}

void BM_PDFNoteOf200PagesOpens(benchmark::State& state)
{
    // Static, so the document is made once even when the framework calls this function several
    // times to settle the iteration count.
    static const QByteArray pdf = pdfWith200Pages();
    auto note = std::make_shared<QKNote>();
    note->setWindowType(3);
    note->setContents(pdf);
    note->setURL(QStringLiteral("x-varimelfile://contract.pdf"));
    for (auto _ : state) {
        // The window is built and destroyed within each round, so both are part of the measured
        // time.
        LWNoteWindowController window;
        window.setNote(note, false);
        benchmark::DoNotOptimize(window.pdfBrowserView()->pageCount());
    }
}
BENCHMARK(BM_PDFNoteOf200PagesOpens)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Settings and the temporary folder go to a home of the benchmark's own.
    QTemporaryDir home;
    // The variables must be set before the application object is created in runBenchmarks, so that
    // paths looked up from then on lie in the temporary home.
    for (const char* variable :
        { "HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR" }) {
        const QString folder = home.filePath(QString::fromLatin1(variable));
        QDir().mkpath(folder);
        // XDG_RUNTIME_DIR has to be accessible to its owner alone, and Qt checks this. The other
        // folders simply get the same permissions.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(variable, folder.toLocal8Bit());
    }
    return runBenchmarks<QApplication>(argc, argv);
}
