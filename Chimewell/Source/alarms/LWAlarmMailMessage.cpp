// E-mail alarm texts.
#include "Chimewell/Source/alarms/LWAlarmMailMessage.h"

#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/foundation/StringTable.h"

// Builds the mail in two parts: a localized subject naming the activity, and a body that starts
// with the time text and the summary on a line each. An event can add its location and notes, a
// task its notes, each read as a stored property of the activity. The result holds text only, so
// it can be handed to another thread without the record.
LWAlarmMailMessage LWAlarmMailMessage::forActivity(const QKCalendarActivity& owner, const QString& timeText)
{
    LWAlarmMailMessage message;
    message.subject = platform::localizedString(QStringLiteral("Daymora Alarm - %@"), QString())
                          .replace(QLatin1String("%@"), owner.summary());
    // The two-argument arg() fills both places in one pass, so a "%2" inside the time text is not
    // replaced by the summary.
    message.body = QStringLiteral("%1\n%2\n").arg(timeText, owner.summary());
    if (dynamic_cast<const QKDMCalendarEvent*>(&owner)) {
        const QString location = owner.valueForProperty(QKCalendarLocationProperty).toString();
        const QString notes = owner.valueForProperty(QKCalendarEventDescriptionProperty).toString();
        if (!location.isEmpty())
            message.body += location + QLatin1Char('\n');
        if (!notes.isEmpty())
            message.body += QLatin1Char('\n') + notes + QLatin1Char('\n');
    } else if (dynamic_cast<const QKDMCalendarTask*>(&owner)) {
        const QVariant notes = owner.valueForProperty(QKCalendarTaskDescriptionProperty);
        if (notes.isValid())
            message.body += QLatin1Char('\n') + notes.toString() + QLatin1Char('\n');
    }
    return message;
}
