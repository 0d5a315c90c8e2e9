// A day's note in a note folder: the earliest created on that day, the
// latest created on an earlier day, or the earliest created on a later day;
// with children, the folder's subfolders are searched too. Days are those
// of the creation dates in the user's time zone.
#pragma once

#include <QDateTime>

#include <memory>

class QKLibrary;
class QKNote;
class QKNoteFolder;

std::shared_ptr<QKNote> firstNoteCreatedOnDay(
    QKLibrary& library, const QDateTime& day, const std::shared_ptr<QKNoteFolder>& folder, bool children);
std::shared_ptr<QKNote> firstNoteCreatedBeforeDay(
    QKLibrary& library, const QDateTime& day, const std::shared_ptr<QKNoteFolder>& folder, bool children);
std::shared_ptr<QKNote> firstNoteCreatedAfterDay(
    QKLibrary& library, const QDateTime& day, const std::shared_ptr<QKNoteFolder>& folder, bool children);
