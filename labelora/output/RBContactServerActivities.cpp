// The activity report of a document window: loading its activities from the
// work order or the calendar store, and answering for its lines.
#include "labelora/output/RBContactServer.h"

#include "labelora/model/RBDocument.h"

// A work order takes precedence over the calendar; the document's date range counts only without
// one. With no document nothing is loaded.
void RBContactServer::reloadActivities()
{
    RBDocument* document = rbDocument();
    if (document && document->hasOrganizerWorkOrder())
        loadActivitiesFromWorkOrder();
    else if (document)
        loadActivitiesBetweenStartDate(document->activityStartDate(), document->activityEndDate());
}

void RBContactServer::loadActivitiesBetweenStartDate(const QDateTime& start, const QDateTime& end)
{
    // Without a document or a calendar store the activities, the title and the window setup all
    // stay as they were.
    RBDocument* document = rbDocument();
    if (!document || !_calendarStore)
        return;
    _activities.loadActivitiesBetweenStartDate(start, end, *document, *_calendarStore, _environment);
    // Only a document without a file name gets the date range in its title. The range shown is the
    // document's own, not the start and end passed in.
    if (document->fileName().isEmpty()) {
        // The title is kept from the first load, so a reload builds on it: "Untitled (a - b)"
        // becomes "Untitled (c - d)" and does not gain a second range.
        if (_originalActivityWindowTitle.isNull())
            _originalActivityWindowTitle = windowTitle();
        setWindowTitle(
            QStringLiteral("%1 (%2 - %3)")
                .arg(_originalActivityWindowTitle, _formats.shortDateString(document->activityStartDate()),
                    _formats.shortDateString(document->activityEndDate())));
    }
    // Runs after the activities are loaded, so the setup meets the new records.
    setupForDocument();
}

void RBContactServer::loadActivitiesFromWorkOrder()
{
    if (const RBDocument* document = rbDocument())
        _activities.loadActivitiesFromWorkOrder(*document, _environment);
    // Unlike the calendar path, the setup runs here even when there is no document and nothing was
    // loaded.
    setupForDocument();
}

std::optional<platform::AttributedString> RBContactServer::headerStringForActivity(qint64 line) const
{
    const RBDocument* document = rbDocument();
    return document ? _activities.headerStringForActivity(line, *document, _formats) : std::nullopt;
}

QString RBContactServer::stringForCalendarField(const QVariantMap& field, qint64 line)
{
    const RBDocument* document = rbDocument();
    return document ? _activities.stringForCalendarField(field, line, *document, _formats) : QString();
}

platform::ImageRef RBContactServer::taskCheckoffImageForCurrentActivity() const
{
    return _activities.taskCheckoffImageForCurrentActivity();
}

platform::ColorRef RBContactServer::currentActivityColor() const
{
    return _activities.currentActivityColor();
}
