/*
 * Checks inserting a date or a time into a text view at the caret or around a selection. The
 * expected text is built from the same dateText and timeText functions, so the insertion tests do
 * not depend on the locale's format. Further tests cover naming the date in a given calendar and
 * refusing views that cannot take the text.
 */
#include "Organizer/Source/calendar/LWDateTextInserter.h"

#include "frameworks/RUDazizodazi/CalendarDate.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// A fixed moment handed to both the text and the insert functions, so expected and inserted text
// cannot differ by the clock.
const QDateTime insertedMoment(QDate(2024, 5, 15), QTime(9, 30));

struct InsertCase {
    const char* name;
    bool date;
    // Positions count characters in "Bring notes": 6 is just before "notes" and 11 is the end.
    // Equal start and end mean a caret without a selection.
    int selectionStart;
    int selectionEnd;
    const char* expected; // "@" stands for the inserted text
};

class InsertedText : public ::testing::TestWithParam<InsertCase> { };

// Runs each case on a QPlainTextEdit and a QTextEdit, which share no text-editing base class;
// hence the casts at each step.
TEST_P(InsertedText, DateTakesTheSelectionsPlaceTimeGoesBeforeIt)
{
    const InsertCase c = GetParam();
    const QString text = c.date ? LWDateTextInserter::dateText(nullptr, insertedMoment)
                                : LWDateTextInserter::timeText(nullptr, insertedMoment);
    ASSERT_FALSE(text.isEmpty());
    const QString expected = QString::fromLatin1(c.expected).replace(QLatin1Char('@'), text);
    QPlainTextEdit plain(QStringLiteral("Bring notes"));
    QTextEdit rich;
    rich.setPlainText(QStringLiteral("Bring notes"));
    for (QWidget* view : { static_cast<QWidget*>(&plain), static_cast<QWidget*>(&rich) }) {
        QTextCursor cursor(plain.document());
        if (auto* r = qobject_cast<QTextEdit*>(view))
            cursor = r->textCursor();
        else
            cursor = plain.textCursor();
        // The first call drops any selection and sets the anchor, and the second extends from it.
        // textCursor() returns a copy, so the cursor must be set on the view again to take effect.
        cursor.setPosition(c.selectionStart);
        cursor.setPosition(c.selectionEnd, QTextCursor::KeepAnchor);
        if (auto* r = qobject_cast<QTextEdit*>(view))
            r->setTextCursor(cursor);
        else
            plain.setTextCursor(cursor);
        EXPECT_TRUE(c.date ? LWDateTextInserter::insertDate(view, nullptr, insertedMoment)
                           : LWDateTextInserter::insertTime(view, nullptr, insertedMoment));
        const QString result = qobject_cast<QTextEdit*>(view) ? rich.toPlainText() : plain.toPlainText();
        EXPECT_EQ(result, expected) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, InsertedText,
    ::testing::Values(InsertCase { "date at the caret", true, 6, 6, "Bring @notes" },
        InsertCase { "date over a selection", true, 6, 11, "Bring @" },
        InsertCase { "time at the caret", false, 0, 0, "@Bring notes" },
        InsertCase { "time before a selection it leaves", false, 6, 11, "Bring @notes" }),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so the
        // descriptive case name cannot serve. The four cases become Date0, Date1, Time2 and Time3.
        return std::string(info.param.date ? "Date" : "Time") + std::to_string(info.index);
    });

TEST(LWDateTextInserter, TheDateIsNamedInTheCalendarGiven)
{
    const std::unique_ptr<icu::Calendar> persian = calendarWithCalendarIdentifier(QStringLiteral("persian"));
    // Needed because a null pointer is also what the other tests pass when they give no calendar.
    ASSERT_TRUE(persian);
    // 15 May 2024 is 26 Ordibehesht 1403.
    const QString text = LWDateTextInserter::dateText(persian.get(), insertedMoment);
    EXPECT_TRUE(text.contains(QLatin1String("1403"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("2024"))) << text.toStdString();
}

// A single-line field, a read-only view and a null view are each refused with false, and the
// read-only view stays empty.
TEST(LWDateTextInserter, OnlyEditableTextViewsTakeIt)
{
    QLineEdit field;
    QPlainTextEdit readOnly;
    readOnly.setReadOnly(true);
    EXPECT_FALSE(LWDateTextInserter::insertDate(&field, nullptr, insertedMoment));
    EXPECT_FALSE(LWDateTextInserter::insertDate(&readOnly, nullptr, insertedMoment));
    EXPECT_TRUE(readOnly.toPlainText().isEmpty());
    EXPECT_FALSE(LWDateTextInserter::insertTime(nullptr, nullptr, insertedMoment));
}

} // namespace
