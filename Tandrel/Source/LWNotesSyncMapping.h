// How the organizer's notes map onto the records of the notes schemas: the
// entity names, the property lists in push order, the coded words of each
// kind, the text forms of frames, ranges and sizes, and the keyword lists.
#pragma once

#include "Tandrel/Source/LWWordTable.h"

#include "platform/foundation/Range.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

extern const QString LWNotesFolderEntityName; // "com.varimel.notes.Folder"
extern const QString LWNotesNoteEntityName; // "com.varimel.notes.Note"
extern const QString LWNotesColorEntityName; // "com.varimel.notes.Color"
extern const QString LWNotesAlarmEntityName; // "com.varimel.notes.Alarm"
extern const QString LWNotesIconEntityName; // "com.varimel.notes.Icon"
extern const QString LWNotesLabelEntityName; // "com.varimel.notes.Label"
extern const QString LWNotesSmartFolderRuleEntityName; // "com.varimel.notes.SmartFolderRule"
extern const QString LWNotesFormDefinitionEntityName; // "com.varimel.notes.FormDefinition"
extern const QString LWNotesContactEntityName; // "com.varimel.notes.Contact"
extern const QString LWNotesTaskEntityName; // "com.varimel.notes.Task"
extern const QString LWKeywordsRepositoryEntityName; // "com.varimel.quomkeywords.KeywordsRepository"

// The placeholder of note contents too large to sync, as text and as ASCII data.
extern const QString LWNoteDataTooLargeString; // "^*$data too large$*^"
const QByteArray& lwNoteDataTooLargeData();

const LWWordTable& lwHotKeyActionWords(); // 0 "no action" … 5 "open note"
const LWWordTable& lwWindowTypeWords(); // 0 "wrap to window" … 10 "form window"
const LWWordTable& lwFolderTypeWords(); // 0 "book" … 5 "library" … 11 "serial numbers"
const LWWordTable& lwCommunicationWords(); // 1 "incoming call" … 4 "outgoing SMS"
const LWWordTable& lwIconTypeWords(); // by code, 0 to 15
const LWWordTable& lwIconTypeWordsInPullOrder(); // the same words, in the order a pull compares them
const LWWordTable& lwRuleLogicWords(); // 1 "all", 2 "any"
const LWWordTable& lwRuleAttributeWords(); // 0 "no rule" … 16 "has attachments"
const LWWordTable& lwRuleOperatorWords(); // 0 to 5 and 50 to 62
const LWWordTable& lwDateUnitWords(); // 0 "days" … 3 "years"
inline const QString LWNoCommunicationWord = QStringLiteral("no communication");

// The property lists, in the order of a pushed change.
const QStringList& lwPropertiesForFolders();
const QStringList& lwPropertiesForNotes();
const QStringList& lwPropertiesForColors();
const QStringList& lwPropertiesForAlarms();
const QStringList& lwPropertiesForIcons();
const QStringList& lwPropertiesForLabels();
const QStringList& lwPropertiesForSmartFolderRules();
const QStringList& lwPropertiesForFormDefinitions();
const QStringList& lwPropertiesForLinkedContacts();
const QStringList& lwPropertiesForLinkedTasks();

// "%@/LinkedTo/%@": the note's and the contact's (task's) unique identifiers.
QString lwLinkRecordIdentifier(const QString& noteId, const QString& otherId);

// The text forms "{{x, y}, {w, h}}", "{loc, len}" and "{w, h}"; nothing for
// a text that is not of the form.
std::optional<QRectF> lwRectFromText(const QString& text);
std::optional<platform::Range> lwRangeFromText(const QString& text);
std::optional<QSizeF> lwSizeFromText(const QString& text);

// A note's keywords as one text, joined with ","; a keyword holding "," or
// "\" has both escaped with "\", so that it comes back whole.
QString lwJoinKeywords(const QStringList& keywords);
QStringList lwSplitKeywords(const QString& text);
