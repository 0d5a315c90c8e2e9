// Numbered objects, cross-reference table and trailer of a PDF file.
#include "platform/graphics/PDFObjectWriter.h"

#include <QIODevice>

#include <cstdio>

#include <zlib.h>

namespace platform {

namespace {

// Page content repeats itself: the fastest level already packs it well.
constexpr int kDeflateLevel = Z_BEST_SPEED;

} // namespace

// Three entries exist from the start: index 0 for the table's free entry, then the catalog and the
// page tree.
PDFObjectWriter::PDFObjectWriter(QIODevice& device)
    : _device(device)
    , _offsets(3, 0)
{
}

void PDFObjectWriter::begin()
{
    // The binary comment tells transfer programs the file is not text.
    write(QByteArrayLiteral("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"));
}

int PDFObjectWriter::reserveObject()
{
    // An object's number is its index in _offsets, and the 0 stored here marks it as not yet
    // written.
    _offsets.push_back(0);
    return int(_offsets.size()) - 1;
}

void PDFObjectWriter::startObject(int number)
{
    // A number that was never reserved fails the whole file, since the table would have no entry
    // for it.
    if (number <= 0 || number >= int(_offsets.size())) {
        _failed = true;
        return;
    }
    // The offset must be taken before the object's first byte is written, because the table points
    // at its "N 0 obj" line.
    _offsets[size_t(number)] = _position;
    write(QByteArray::number(number) + " 0 obj\n");
}

void PDFObjectWriter::writeObject(int number, const QByteArray& body)
{
    startObject(number);
    write(body);
    write(QByteArrayLiteral("\nendobj\n"));
}

void PDFObjectWriter::writeStream(int number, const QByteArray& entries, const QByteArray& data, bool deflate)
{
    // The data is packed before the dictionary is written, as /Length counts the stored bytes and
    // precedes them.
    const QByteArray bytes = deflate ? deflated(data) : data;
    startObject(number);
    QByteArray head = "<<" + entries + "/Length " + QByteArray::number(bytes.size());
    if (deflate)
        head += "/Filter/FlateDecode";
    write(head + ">>\nstream\n");
    write(bytes);
    write(QByteArrayLiteral("\nendstream\nendobj\n"));
}

// Comes last, once every reserved object has been written: the table lists them all, and a gap
// marks the file as failed.
void PDFObjectWriter::finish(int infoObject)
{
    const qint64 xref = _position;
    QByteArray table = "xref\n0 " + QByteArray::number(qsizetype(_offsets.size())) + "\n";
    table.reserve(table.size() + qsizetype(_offsets.size()) * 20);
    table += "0000000000 65535 f \n";
    // An entry is exactly 20 bytes, and the extra one holds snprintf's terminating zero. Offset
    // 1234 becomes "0000001234 00000 n " and a newline.
    char entry[21];
    for (size_t n = 1; n < _offsets.size(); ++n) {
        // With the header written by begin(), no object can start at byte 0, so 0 is free to mean
        // unwritten.
        if (_offsets[n] == 0)
            _failed = true; // a reserved object never written
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(_offsets[n]));
        table.append(entry, 20);
    }
    write(table);
    QByteArray trailer = "trailer\n<</Size " + QByteArray::number(qsizetype(_offsets.size())) + "/Root "
        + QByteArray::number(catalogObject) + " 0 R";
    if (infoObject > 0)
        trailer += "/Info " + QByteArray::number(infoObject) + " 0 R";
    trailer += ">>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    write(trailer);
}

void PDFObjectWriter::write(const QByteArray& bytes)
{
    // A failure sticks and silences later writes, so callers can ask succeeded() once at the end.
    if (_failed)
        return;
    if (_device.write(bytes) != bytes.size())
        _failed = true;
    _position += bytes.size();
}

QByteArray PDFObjectWriter::deflated(const QByteArray& data)
{
    // size goes in as the capacity, the worst case for this input, and comes back as the length
    // actually used.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
            reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()), kDeflateLevel)
        != Z_OK)
        return {};
    out.truncate(qsizetype(size));
    return out;
}

QByteArray PDFObjectWriter::stringLiteral(const QString& text)
{
    bool ascii = true;
    // Control characters count as not ASCII, so a text with a line break takes the hexadecimal
    // form.
    for (const QChar c : text)
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    if (ascii) {
        QByteArray out = "(";
        for (const QChar c : text) {
            if (c == u'(' || c == u')' || c == u'\\')
                out += '\\';
            out += char(c.unicode());
        }
        return out + ")";
    }
    QByteArray out = "<FEFF";
    // Each UTF-16 unit gives four digits: U+00E9 becomes 00E9, and a character outside the basic
    // plane comes out as its two surrogates.
    for (const QChar c : text)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out + ">";
}

} // namespace platform
