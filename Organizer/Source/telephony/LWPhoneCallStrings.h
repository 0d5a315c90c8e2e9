// Texts of the dialing lines: keys of the "LWPhoneCallStrings" table, with
// their "%@" places filled in order.
#pragma once

#include <QString>
#include <QStringList>

QString phoneCallString(const QString& key, const QStringList& arguments = {});
// The text with its first character in upper case.
QString raisingFirstCharacter(const QString& text);
