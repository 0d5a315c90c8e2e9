// Joins what a phone or modem sends into whole lines: bytes are held until a
// line end (CR, LF or CR LF), so a report split over two reads is read as
// one; the message prompt "> ", which has no line end, is a line at once. A
// run of bytes that is not valid text (UTF-8, or ASCII for modems) is dropped.
#pragma once

#include <QByteArray>
#include <QStringList>

class LWSerialLineReader {
public:
    enum class Encoding { UTF8, ASCII };
    explicit LWSerialLineReader(Encoding encoding);

    // The whole lines that the bytes complete, without their line ends; empty lines left out.
    QStringList addBytes(const QByteArray& bytes);
    void clear() { _pending.clear(); }

    // A line longer than this is cut there, so a device cannot fill the memory.
    static const qsizetype maximumLineLength = 4096;

private:
    bool decode(const QByteArray& bytes, QString* text) const;

    Encoding _encoding;
    QByteArray _pending;
};
