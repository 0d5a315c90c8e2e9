// Lines of phone and modem output.
#include "Organizer/Source/telephony/LWSerialLineReader.h"

#include <QStringDecoder>

// Splits the bytes gathered in _pending at each CR or LF and returns the runs that decode as text.
// What follows the last line end stays in _pending for the next addBytes. A prompt left there
// alone is handed out and cleared.
LWSerialLineReader::LWSerialLineReader(Encoding encoding)
    : _encoding(encoding)
{
}

bool LWSerialLineReader::decode(const QByteArray& bytes, QString* text) const
{
    if (_encoding == Encoding::ASCII) {
        for (const char c : bytes) {
            if (quint8(c) >= 0x80)
                return false;
        }
        *text = QString::fromLatin1(bytes);
        return true;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    *text = decoder(bytes);
    return !decoder.hasError();
}

QStringList LWSerialLineReader::addBytes(const QByteArray& bytes)
{
    _pending += bytes;
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < _pending.size(); ++i) {
        const char c = _pending[i];
        const bool end = c == '\n' || c == '\r';
        // Without a line end the 4096th byte closes the run and still belongs to it.
        if (!end && i - start + 1 < maximumLineLength)
            continue;
        // In CR LF the LF finds stop equal to start, so it adds no line.
        const qsizetype stop = end ? i : i + 1;
        QString line;
        if (stop > start && decode(_pending.mid(start, stop - start), &line))
            lines.append(line);
        start = i + 1;
    }
    _pending.remove(0, start);
    // The prompt for a message's PDU ends no line.
    if (_pending == "> " || _pending == ">") {
        lines.append(QStringLiteral("> "));
        _pending.clear();
    }
    return lines;
}
