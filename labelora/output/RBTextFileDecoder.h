// The characters of a text file of unknown encoding, as the merge-data import
// reads it: a UTF-8 or UTF-16 byte-order mark decides and is dropped; without
// one the bytes are UTF-8 when they are valid UTF-8, else Windows-1252.
#pragma once

#include <QByteArray>
#include <QString>

class RBTextFileDecoder {
public:
    enum class Encoding { UTF8, UTF16LittleEndian, UTF16BigEndian, Windows1252 };

    static QString decode(const QByteArray& bytes, Encoding* used = nullptr);
    // Windows-1252 through ICU; the five unassigned bytes become U+FFFD.
    static QString decodeWindows1252(const QByteArray& bytes);
};
