// The calendar tab's own controls as a user meets them: in the calendar list
// the events switch takes the saved event out of the list and puts it back;
// in the day view the tasks toggle folds the tasks pane away and back, and
// the sidebar's divider, let go between two mini months, settles on whole
// months.
#include "testing/journey/CalendarJourneyFixture.h"

#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace journey {
namespace {

// Drives one session through three views of the calendar tab, each step starting from the state
// the last one left. Sizes are read from the screen before a control is used and compared with
// those after it, so the tests of the tasks pane need no fixed widths. The mini months are the
// exception: their height is the constant here, which sizes the drag and the expected result
// alike. The window has to be enlarged before the divider is moved, or the sidebar might lack the
// room for a second month.
constexpr int miniMonthHeight = 152;

class DaymoraCalendarTabJourney : public CalendarJourneyFixture {
protected:
    // Returns after the click on the menu entry without waiting for the view, so a caller has to
    // look for a widget of the new view next.
    void chooseView(const QString& title)
    {
        click(needText(QStringLiteral("View"), QStringLiteral("action")));
        click(needText(title, QStringLiteral("action")));
    }
};

TEST_F(DaymoraCalendarTabJourney, TheSwitchesTheTasksToggleAndTheMiniMonthsDivider)
{
    saveTodaysEvent();
    launchProgram(QStringLiteral(DAYMORA_STAGED_EXECUTABLE), QStringLiteral("calendar-tab"));
    needObject(QStringLiteral("OrganizerWindow"), 60000);

    chooseView(QStringLiteral("Calendar List"));
    // Builds a finder for an exact number of rows. It hands back the table and not a row, because
    // with a count of 0 there is no row to return.
    const auto listRows = [](qsizetype count) {
        return [count](const WidgetMap& m) -> std::optional<WidgetEntry> {
            if (m.rows(QStringLiteral("ListTable")).size() != count)
                return std::nullopt;
            return m.byObjectName(QStringLiteral("ListTable"));
        };
    };
    need(QStringLiteral("the event's row in the list"), listRows(1));
    // The list's switch: events on the left, tasks on the right.
    const WidgetEntry listSwitch = needObject(QStringLiteral("ListViewEventSegmentedControl"));
    // Aims 12 pixels inside the left edge, since the centre of the control could fall on the
    // border between its two segments.
    const QPoint eventsSegment(listSwitch.rect.left() + 12, listSwitch.center().y());
    input().click(eventsSegment);
    need(QStringLiteral("the list without the event"), listRows(0));
    shot(QStringLiteral("calendar-list-events-off"));
    input().click(eventsSegment);
    need(QStringLiteral("the event back in the list"), listRows(1));

    chooseView(QStringLiteral("Day"));
    needObject(QStringLiteral("DayMultidayView"));
    const WidgetEntry tasksPane = needObject(QStringLiteral("TasksPane"));
    // A pane that starts with no width would make the folding check below pass without any
    // folding.
    ASSERT_GT(tasksPane.rect.width(), 0);
    const WidgetEntry dayGrid = needObject(QStringLiteral("DayMultidayView"));
    click(needObject(QStringLiteral("ShowHideTasksButton")));
    need(QStringLiteral("the day without its tasks pane"),
        [&](const WidgetMap& m) -> std::optional<WidgetEntry> {
            const auto pane = m.byObjectName(QStringLiteral("TasksPane"));
            const auto grid = m.byObjectName(QStringLiteral("DayMultidayView"));
            // Both halves have to hold: the pane is absent or has no width, and the day grid is
            // wider than before. A pane that vanished while the grid kept its old width would not
            // do.
            if ((pane && pane->rect.width() > 0) || !grid || grid->rect.width() <= dayGrid.rect.width())
                return std::nullopt;
            return grid;
        });
    shot(QStringLiteral("calendar-day-without-tasks"));
    click(needObject(QStringLiteral("ShowHideTasksButton")));
    need(QStringLiteral("the tasks pane back"), [&](const WidgetMap& m) -> std::optional<WidgetEntry> {
        const auto pane = m.byObjectName(QStringLiteral("TasksPane"));
        // Asks for the exact width from before the folding, so a pane still part of the way open
        // is not accepted.
        if (!pane || pane->rect.width() != tasksPane.rect.width())
            return std::nullopt;
        return pane;
    });

    // A taller window, one month shows; the divider let go at 2.4 months leaves two.
    const WidgetEntry window = needObject(QStringLiteral("OrganizerWindow"));
    // The point lies just below the window's rectangle, near its right end, where the drag takes
    // hold of the border and pulls it down by 320.
    const QPoint corner(window.rect.right() - 3, window.rect.bottom() + 3);
    input().drag(corner, corner + QPoint(0, 320));
    need(QStringLiteral("a sidebar with room for three months"),
        [](const WidgetMap& m) -> std::optional<WidgetEntry> {
            const auto sidebar = m.byObjectName(QStringLiteral("CalendarsSidebar"));
            // Three months of 152 and 60 more make 516, the least height accepted before the
            // divider is moved.
            if (!sidebar || sidebar->rect.height() < 3 * miniMonthHeight + 60)
                return std::nullopt;
            return sidebar;
        });
    const WidgetEntry matrix = needObject(QStringLiteral("MiniCalendarMatrix"));
    // The drag is worked out from exactly one month being shown; another starting height would
    // make its end point wrong.
    ASSERT_EQ(matrix.rect.height(), miniMonthHeight);
    const WidgetEntry outline = needObject(QStringLiteral("CalendarsTable"));
    const QPoint divider(outline.center().x(), outline.rect.bottom() + 6);
    // Dragging up gives height to the mini months below. The product is formed first, 152 * 14 /
    // 10 = 212, as 14 / 10 alone would be 1 in whole numbers. With the 152 already shown that
    // makes 364, about 2.4 months, and the settled height has to be 304.
    input().drag(divider, divider - QPoint(0, miniMonthHeight * 14 / 10));
    need(QStringLiteral("two whole mini months"), [](const WidgetMap& m) -> std::optional<WidgetEntry> {
        const auto shown = m.byObjectName(QStringLiteral("MiniCalendarMatrix"));
        if (!shown || shown->rect.height() != 2 * miniMonthHeight)
            return std::nullopt;
        return shown;
    });
    shot(QStringLiteral("calendar-day-two-mini-months"));
    key(QStringLiteral("ctrl+q"));
    expectCleanExit(app());
}

} // namespace
} // namespace journey
