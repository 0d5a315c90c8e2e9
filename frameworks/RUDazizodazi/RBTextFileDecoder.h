// The characters of a text file of unknown encoding: a UTF-8 or UTF-16
// byte-order mark decides and is dropped; without one the bytes are UTF-8 when
// they are valid UTF-8, else Windows-1252.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class RBTextFileDecoder {
public:
    enum class Encoding { UTF8, UTF16LittleEndian, UTF16BigEndian, Windows1252 };

    static QString decode(const QByteArray& bytes, Encoding* used = nullptr);
    // The encoding that a leading byte-order mark names, if the bytes begin with one.
    static std::optional<Encoding> byteOrderMarkEncoding(const QByteArray& bytes);
    // Windows-1252 through ICU, which gives every byte a character.
    static QString decodeWindows1252(const QByteArray& bytes);
};
