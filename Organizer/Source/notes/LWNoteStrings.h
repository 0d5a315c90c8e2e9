// Texts of the note windows: keys of the application's string tables (the
// default one unless named), with their "%@" places filled in order.
#pragma once

#include <QString>
#include <QStringList>

QString noteWindowString(const QString& key, const QStringList& arguments = {}, const QString& table = {});
