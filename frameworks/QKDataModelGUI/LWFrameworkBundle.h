// The interface framework's own resources (string tables, card themes,
// placeholder pictures), staged as the "QKDataModelGUI" bundle.
#pragma once

#include "platform/foundation/Bundle.h"

const platform::Bundle& lwFrameworkBundle();
// Replaces the bundle (for tests and for programs staged elsewhere).
void lwSetFrameworkBundle(const platform::Bundle& bundle);
// The text for the key in the framework's table.
QString lwLocalizedString(const QString& key, const QString& table);
