// Undo of a change to one attribute of a text: every run over the range gets
// its own value back (none where it had none), so undoing a change over runs
// of several fonts restores each run's font.
#pragma once

#include "platform/foundation/Range.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace platform {
class AttributedString;
class TextStorage;
class UndoManager;
} // namespace platform

struct HUDAttributeRun {
    platform::Range range;
    QVariant value; // invalid where the run lacks the attribute
};

// The runs of one attribute over the range, read before any of them changes.
QList<HUDAttributeRun> attributeRuns(
    const platform::AttributedString& text, const QString& name, platform::Range range);

// Registers the inverse before the change is made; redo is registered the same way.
void registerTextAttributeUndo(const std::shared_ptr<platform::TextStorage>& text, const QString& name,
    platform::Range range, platform::UndoManager* undo);
// Sets the attribute over the range (an invalid value removes it) in one
// editing bracket, having registered its inverse.
void setTextAttributeUndoably(const std::shared_ptr<platform::TextStorage>& text, const QString& name,
    const QVariant& value, platform::Range range, platform::UndoManager* undo);
