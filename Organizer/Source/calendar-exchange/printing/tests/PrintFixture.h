// A library with calendars for the print tests, the user's locale set to US
// English, and pages printed to PDF and read back.
#pragma once

#include "Organizer/Source/calendar-exchange/printing/LWPrintableView.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "platform/appkit/PrintInfo.h"
#include "platform/appkit/PrintOperation.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <poppler-qt6.h>
#include <unicode/locid.h>

#include <memory>

// Each test gets its own object, and so its own folder and library; nothing is carried over from
// one test to the next.
class PrintFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // ICU and Qt keep separate default locales, so both are set; the expected month names and
        // week starts depend on them.
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("en_US"), status);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        library = std::make_unique<QKLibrary>(
            folder.filePath(QStringLiteral("Library.qkdb")), QStringLiteral("Test"), 7);
        platform::Error error;
        // A fatal failure in SetUp keeps the test's body from running, so tests may use the
        // library unchecked.
        ASSERT_TRUE(library->connectWithError(&error)) << error.localizedDescription().toStdString();
    }

    // Adds without saving; addEvent saves the library, including calendars added before it.
    QKDMCalendarRef addCalendar(const QString& title, const QString& color = QStringLiteral("#3366cc"))
    {
        auto calendar = std::make_shared<QKDMCalendar>();
        calendar->setTitle(title);
        calendar->setColor(color);
        EXPECT_TRUE(library->addRecord(calendar));
        return calendar;
    }

    // The event joins its calendar before it is recorded. The end is counted in seconds: 60
    // minutes add 3600.
    std::shared_ptr<QKDMCalendarEvent> addEvent(
        const QKDMCalendarRef& calendar, const QString& summary, const QDateTime& start, qint64 minutes = 60)
    {
        auto event = std::make_shared<QKDMCalendarEvent>();
        event->setSummary(summary);
        event->setStartDate(start);
        event->setEndDate(start.addSecs(minutes * 60));
        calendar->addEvent(event);
        EXPECT_TRUE(library->addRecordAndChildren(event));
        EXPECT_TRUE(library->save());
        return event;
    }

    static platform::PrintInfoRef a4(platform::PaperOrientation orientation)
    {
        auto info = std::make_shared<platform::PrintInfo>();
        EXPECT_TRUE(info->setPaperName(QStringLiteral("A4")));
        info->setOrientation(orientation);
        // Without margins the printed page is the whole sheet, so positions on the page match
        // those in the view.
        info->removeMargins();
        return info;
    }

    std::unique_ptr<Poppler::Document> print(LWPrintableView& view, const platform::PrintInfoRef& info)
    {
        // Replaces the frame the view was made with by the paper's size.
        view.setFrame(QRectF(QPointF(), info->paperSize()));
        const QString path = folder.filePath(QStringLiteral("pages.pdf"));
        platform::Error error;
        EXPECT_TRUE(
            platform::PrintOperation::pdfOperation(view.pageRenderer(), path, info)->runOperation(&error))
            << error.localizedDescription().toStdString();
        // Null if the file cannot be loaded, which is why the tests check the document first. A
        // second print in the same test writes over the same path.
        return Poppler::Document::load(path);
    }

    static QString pageText(Poppler::Document& document, int index)
    {
        // An empty rectangle asks Poppler for the text of the whole page.
        return document.page(index)->text(QRectF());
    }

    // Declared before the library and so destroyed after it: the library is gone before its folder
    // is deleted.
    QTemporaryDir folder;
    std::unique_ptr<QKLibrary> library;
};
