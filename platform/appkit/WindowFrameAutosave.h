// A window's frame kept in the user defaults under its autosave name
// ("NSWindow Frame <name>"): put back when the name is set, saved whenever
// the window moves or is resized.
#pragma once

#include <QString>

class QWidget;

namespace platform {

// Answers whether a saved frame was put back. An empty name stops the saving.
bool setFrameAutosaveName(QWidget* window, const QString& name);
QString frameAutosaveKey(const QString& name);
// Saves the window's frame under the name now.
void saveFrameUsingName(const QWidget* window, const QString& name);

} // namespace platform
