// Texts of the event and task editing: keys of the application's default
// string table, with their "%@" places filled in order. A key may spell a
// character as "\U" and four hexadecimal digits, as the string tables do.
#pragma once

#include <QString>
#include <QStringList>

QString activityString(const QString& key, const QStringList& arguments = {});
