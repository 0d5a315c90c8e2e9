// The tables of a library file and the steps that bring an older file to
// the current model version (`PRAGMA user_version`).
#pragma once

#include "frameworks/QKDataModel/QKDatabase.h"

// The model version this build writes.
int qkCurrentModelVersion();
// What a library file keeps under "format" in its qk_meta table.
QString qkLibraryFormatName();

// Checks that an existing file is a library of this model no newer than
// ours, then migrates it in one transaction; a new, empty file gets every
// table. Nothing is written to a file that fails the check.
bool qkPrepareSchema(QKDatabase& database, bool isNewFile, platform::Error* error);

// Runs the steps up to `version` only; lets tests make an older file.
bool qkMigrateSchema(QKDatabase& database, int fromVersion, int toVersion, platform::Error* error);
