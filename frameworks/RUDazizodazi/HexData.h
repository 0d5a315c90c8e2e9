// Bytes written as hexadecimal text and read back.
#pragma once

#include <QByteArray>
#include <QString>

// The bytes that the hexadecimal digits of the text spell, two digits a byte,
// either letter case; white space between digits is skipped. Any other
// character or an odd number of digits gives an empty array and *ok false.
QByteArray hexStringData(const QString& text, bool* ok = nullptr);

// Two lower-case hexadecimal digits per byte, no separators.
QString hexString(const QByteArray& data);
