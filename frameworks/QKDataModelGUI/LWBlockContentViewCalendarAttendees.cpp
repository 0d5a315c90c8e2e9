// The attendees block.
#include "frameworks/QKDataModelGUI/LWBlockContentViewCalendarAttendees.h"

#include "frameworks/QKDataModel/QKCalendarAttendee.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewActivity.h"

#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStringListModel>
#include <QVBoxLayout>

namespace {

// Shows the activity block's attendees as rows with a role and a reply, and turns typed text into
// new attendees. Loading builds the widgets, rebuilds the rows and refills the completer from the
// contacts. Adding and removing go through the activity block and then rebuild the rows, because a
// row's callbacks hold its index; a changed role or reply is written straight into the attendee
// record and then posted. Edits must pass acceptsEdits, and _loading keeps the code's own changes
// to the combo boxes from coming back as edits.
struct LWTypedAttendee {
    QString name;
    QString address;
    // Stays null when no contact matched; such an entry needs an address to be accepted.
    std::shared_ptr<QKPerson> person;
};

// Wants exactly one at sign with text on both sides and no space, comma or angle bracket. A host
// without a dot passes.
bool lwLooksLikeAddress(const QString& text)
{
    static const QRegularExpression address(QStringLiteral("^[^@\\s<>,]+@[^@\\s<>,]+$"));
    return address.match(text).hasMatch();
}

QStringList lwPersonAddresses(const QKPerson& person)
{
    QStringList addresses;
    const QKMultiValue emails = person.valueForProperty(QKEmailAddressesProperty).value<QKMultiValue>();
    for (int index = 0; index < emails.count(); ++index)
        addresses.append(emails.valueAtIndex(index).toString());
    return addresses;
}

// The role and reply words, in the order of their numbers; a task's
// attendees may also be in process or done.
const char* const lwAttendeeRoleNames[] = { "chair", "required", "optional", "non-participant" };
// The first five serve every activity and the last two only tasks, so callers stop at 5 or 7 and
// not at the array's length.
const char* const lwAttendeeStatusNames[]
    = { "needs action", "accepted", "declined", "tentative", "delegated", "in process", "completed" };

// Without a role of its own an attendee is required.
int lwAttendeeShownRole(const QKCalendarAttendee& attendee)
{
    // Role 1 is "required" in the table above. Testing the property first keeps an absent role
    // apart from a stored 0, which is "chair".
    return attendee.valueForProperty(QKCalendarAttendeeRoleProperty).isValid() ? attendee.role() : 1;
}

} // namespace

LWBlockContentViewCalendarAttendees::LWBlockContentViewCalendarAttendees(QObject* parent)
    : LWBlockContentViewCalendarBlock(parent)
{
}

void LWBlockContentViewCalendarAttendees::loadView(QWidget* view)
{
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    addRowsHolder(view, layout);
    _address = new QLineEdit(view);
    _address->setObjectName(QStringLiteral("attendeeAddress"));
    _address->setPlaceholderText(blockString(QStringLiteral("Add Attendees…")));
    layout->addWidget(_address);
    _error = new QLabel(view);
    _error->setObjectName(QStringLiteral("attendeeError"));
    _error->setWordWrap(true);
    _error->hide();
    layout->addWidget(_error);
    // Refused text stays in the field, so the user can correct it beside the message.
    connect(_address, &QLineEdit::returnPressed, this, [this] {
        if (addAttendeesFromText(_address->text()))
            _address->clear();
    });
}

// A record that is in no library yet falls back to lastLibrary(). The result can still be null,
// and callers then do without contacts.
QKLibrary* LWBlockContentViewCalendarAttendees::contactLibrary() const
{
    const QKRecordRef& record = representedObject();
    return record && record->library() ? record->library() : lastLibrary();
}

// Tests one bit of the user's access level for the activity's calendar. Without a record, a
// calendar or a library there is nothing to ask, and the answer is yes.
bool LWBlockContentViewCalendarAttendees::mayAddAttendees() const
{
    const QKCalendarActivityRef record = activity();
    const auto calendar = record ? record->calendar() : nullptr;
    QKLibrary* library = calendar ? calendar->library() : nullptr;
    return !library || (library->userAccessLevelForCalendar(calendar) & QKAccessMayAddAttendees);
}

// The base class switches combo and spin boxes only, so the address field is handled here. It
// becomes read-only instead of disabled, which leaves its text selectable.
void LWBlockContentViewCalendarAttendees::updateDependentControls()
{
    if (_address)
        _address->setReadOnly(!(isEditable() && isEnabled() && mayAddAttendees()));
}

// Offers the two forms that addAttendeesFromText parses: a contact with two addresses gives three
// entries, its bare name and one per address. Contacts without a name are left out.
QStringList LWBlockContentViewCalendarAttendees::completions() const
{
    QStringList names;
    QKLibrary* library = contactLibrary();
    if (!library)
        return names;
    for (const QKRecordRef& record : library->people()) {
        const auto person = qkRecordCast<QKPerson>(record);
        if (!person || person->fullName().isEmpty())
            continue;
        names.append(person->fullName());
        for (const QString& address : lwPersonAddresses(*person))
            names.append(QStringLiteral("%1 <%2>").arg(person->fullName(), address));
    }
    return names;
}

// view() is called first for its effect: it has loadView build the widgets used below. The
// completer is made anew because the contact library can differ from record to record.
void LWBlockContentViewCalendarAttendees::loadRecordIntoView()
{
    view();
    rebuildRows();
    auto* completer = new QCompleter(completions(), _address);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    delete _address->completer();
    _address->setCompleter(completer);
    _error->hide();
    updateDependentControls();
}

bool LWBlockContentViewCalendarAttendees::hasContent() const
{
    return activityBlock() && !activityBlock()->attendees().isEmpty();
}

int LWBlockContentViewCalendarAttendees::rowCount() const
{
    return _rows;
}

// Works for any QKCalendarPersonRecord. Another kind of record gives an empty text, and so does
// one with neither name nor address.
QString LWBlockContentViewCalendarAttendees::displayName(const QKRecord& record)
{
    const auto* attendee = dynamic_cast<const QKCalendarPersonRecord*>(&record);
    if (!attendee)
        return {};
    const QString name = attendee->commonName();
    const QString address = attendee->emailAddress();
    if (!name.isEmpty() && !address.isEmpty())
        return QStringLiteral("%1 <%2>").arg(name, address);
    return name.isEmpty() ? address : name;
}

void LWBlockContentViewCalendarAttendees::rebuildRows()
{
    // The old value is restored at the end instead of false, so a rebuild within a longer load
    // does not let edits through early.
    const bool wasLoading = std::exchange(_loading, true);
    clearRows(_rowsLayout);
    _rows = 0;
    // The combo boxes were deleted with their rows, so these pointers would dangle.
    _rolePopUps.clear();
    _statusPopUps.clear();
    const LWBlockContentViewActivity* owner = activityBlock();
    const QKRecordList attendees = owner ? owner->attendees() : QKRecordList();
    const int statusCount = isTask() ? 7 : 5;
    for (const QKRecordRef& record : attendees) {
        // Null for a record of another class. It still gets a row, which keeps row numbers equal
        // to positions in attendees(), but the setters ignore its role and reply.
        const auto* attendee = dynamic_cast<const QKCalendarAttendee*>(record.get());
        const int row = _rows++;
        QWidget* line = addRemovableRow(_rowsLayout, _rowsHolder, displayName(*record), QString(),
            [this, row] { removeAttendeeAtRow(row); });
        line->findChild<QLabel*>()->setToolTip(displayName(*record));
        // The role and the reply on a line of their own, under the name.
        auto* answers = new QWidget(_rowsHolder);
        auto* layout = new QHBoxLayout(answers);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* role = new QComboBox(answers);
        role->setObjectName(QStringLiteral("attendeeRole"));
        for (const char* name : lwAttendeeRoleNames)
            role->addItem(blockString(QString::fromLatin1(name)));
        auto* status = new QComboBox(answers);
        status->setObjectName(QStringLiteral("attendeeStatus"));
        for (int index = 0; index < statusCount; ++index)
            status->addItem(blockString(QString::fromLatin1(lwAttendeeStatusNames[index])));
        const int shownRole = attendee ? lwAttendeeShownRole(*attendee) : 1;
        role->setCurrentIndex(shownRole >= 0 && shownRole < role->count() ? shownRole : 1);
        // A number outside the list shows as "needs action" and leaves the record as it is: 5
        // shows as "in process" for a task, but falls back to index 0 for an event.
        status->setCurrentIndex(attendee && attendee->status() >= 0 && attendee->status() < status->count()
                ? attendee->status()
                : 0);
        layout->addWidget(role, 1);
        layout->addWidget(status, 1);
        _rowsLayout->addWidget(answers);
        answers->show();
        _rolePopUps.append(role);
        _statusPopUps.append(status);
        // Connected after the current index is set, so filling the row calls no setter.
        connect(role, &QComboBox::currentIndexChanged, this,
            [this, row](int value) { setRoleAtRow(row, value); });
        connect(status, &QComboBox::currentIndexChanged, this,
            [this, row](int value) { setStatusAtRow(row, value); });
    }
    // Passing the same value again runs applyControlState, which gives the newly made combo boxes
    // their enabled state.
    setEditable(isEditable());
    _loading = wasLoading;
    relayoutStack();
}

// Serves the row's combo box as well as direct calls. After a direct call the combo box still
// shows the old role, so it is moved while _loading is raised; its signal then ends at
// acceptsEdits.
void LWBlockContentViewCalendarAttendees::setRoleAtRow(int row, int role)
{
    const LWBlockContentViewActivity* owner = activityBlock();
    if (!acceptsEdits() || !owner || row < 0 || row >= owner->attendees().size() || role < 0 || role > 3)
        return;
    auto* attendee = dynamic_cast<QKCalendarAttendee*>(owner->attendees().at(row).get());
    // The comparison uses the shown role: picking "required" for an attendee without a role stores
    // nothing.
    if (!attendee || lwAttendeeShownRole(*attendee) == role)
        return;
    attendee->setRole(role);
    if (QComboBox* popUp = _rolePopUps.value(row); popUp && popUp->currentIndex() != role) {
        const bool wasLoading = std::exchange(_loading, true);
        popUp->setCurrentIndex(role);
        _loading = wasLoading;
    }
    recordChanged(QKCalendarAttendeeRoleProperty);
}

void LWBlockContentViewCalendarAttendees::setStatusAtRow(int row, int status)
{
    const LWBlockContentViewActivity* owner = activityBlock();
    const int statusCount = isTask() ? 7 : 5;
    if (!acceptsEdits() || !owner || row < 0 || row >= owner->attendees().size() || status < 0
        || status >= statusCount)
        return;
    auto* attendee = dynamic_cast<QKCalendarAttendee*>(owner->attendees().at(row).get());
    if (!attendee || attendee->status() == status)
        return;
    attendee->setStatus(status);
    if (QComboBox* popUp = _statusPopUps.value(row); popUp && popUp->currentIndex() != status) {
        const bool wasLoading = std::exchange(_loading, true);
        popUp->setCurrentIndex(status);
        _loading = wasLoading;
    }
    recordChanged(QKCalendarAttendeeStatusProperty);
}

// Works in two passes: the first parses and checks all parts, the second creates the attendees, so
// a bad last part returns before the first one was added. Text of only commas and spaces gives
// false without a message.
bool LWBlockContentViewCalendarAttendees::addAttendeesFromText(const QString& text)
{
    LWBlockContentViewActivity* owner = activityBlock();
    if (!acceptsEdits() || !owner || !mayAddAttendees())
        return false;
    QKLibrary* library = contactLibrary();
    static const QRegularExpression named(QStringLiteral("^(.*)<([^<>]+)>$"));
    QList<LWTypedAttendee> typed;
    for (const QString& piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // SkipEmptyParts does not drop a piece made of spaces, so the trimmed text is tested
        // again.
        const QString part = piece.trimmed();
        if (part.isEmpty())
            continue;
        LWTypedAttendee attendee;
        const QRegularExpressionMatch match = named.match(part);
        if (match.hasMatch()) {
            attendee.name = match.captured(1).trimmed();
            attendee.address = match.captured(2).trimmed();
        } else if (lwLooksLikeAddress(part)) {
            attendee.address = part;
        } else {
            attendee.name = part;
        }
        if (!attendee.address.isEmpty() && !lwLooksLikeAddress(attendee.address)) {
            _error->setText(blockString(QStringLiteral("Not an e-mail address: %1")).arg(attendee.address));
            _error->show();
            relayoutStack();
            return false;
        }
        // A contact of the library by its name or one of its addresses.
        if (library) {
            for (const QKRecordRef& record : library->people()) {
                const auto person = qkRecordCast<QKPerson>(record);
                if (!person)
                    continue;
                const QStringList addresses = lwPersonAddresses(*person);
                const bool byName = !attendee.name.isEmpty()
                    && person->fullName().compare(attendee.name, Qt::CaseInsensitive) == 0;
                const bool byAddress = !attendee.address.isEmpty()
                    && addresses.contains(attendee.address, Qt::CaseInsensitive);
                // One match is enough, and the first contact in the library's order wins, also
                // among contacts of the same name. A typed address is kept even when the contact
                // was found by name and has other addresses.
                if (byName || byAddress) {
                    attendee.person = person;
                    // The contact's own spelling of its name.
                    if (attendee.name.isEmpty() || byName)
                        attendee.name = person->fullName();
                    // A contact without addresses leaves this empty; the attendee is then accepted
                    // through its link alone.
                    if (attendee.address.isEmpty())
                        attendee.address = addresses.value(0);
                    break;
                }
            }
        }
        if (attendee.address.isEmpty() && !attendee.person) {
            _error->setText(blockString(QStringLiteral("No contact or e-mail address: %1")).arg(part));
            _error->show();
            relayoutStack();
            return false;
        }
        typed.append(attendee);
    }
    _error->hide();
    for (const LWTypedAttendee& entry : std::as_const(typed)) {
        auto attendee = std::make_shared<QKCalendarAttendee>();
        attendee->setCommonName(entry.name);
        attendee->setEmailAddress(entry.address);
        if (entry.person)
            attendee->setLocalRecord(entry.person);
        owner->addSubRecord(attendee);
    }
    rebuildRows();
    return !typed.isEmpty();
}

// When row 1 of rows 0, 1 and 2 goes, the old row 2 becomes row 1, so the rebuild must follow the
// removal to renew the captured numbers.
void LWBlockContentViewCalendarAttendees::removeAttendeeAtRow(int row)
{
    LWBlockContentViewActivity* owner = activityBlock();
    if (!acceptsEdits() || !owner || row < 0 || row >= owner->attendees().size())
        return;
    owner->removeSubRecord(owner->attendees().at(row));
    rebuildRows();
}
