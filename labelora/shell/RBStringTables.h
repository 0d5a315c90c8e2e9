// Texts of Labelora's string tables, looked up by their English key.
#pragma once

#include <QString>

// From "DialogStrings".
QString RBDialogString(const QString& key);
// From "Miscellaneous".
QString RBMiscString(const QString& key);
