// The file layer of a PDF: numbered objects written straight to a device as
// they are made (dictionaries, streams, deflated or not), then the cross-
// reference table and the trailer. Object 1 is the catalog and 2 the page
// tree, reserved from the start so that pages can refer to them.
#pragma once

#include <QByteArray>

#include <vector>

class QIODevice;

namespace platform {

class PDFObjectWriter {
public:
    static constexpr int catalogObject = 1;
    static constexpr int pagesObject = 2;

    explicit PDFObjectWriter(QIODevice& device);

    // The header and the two reserved numbers.
    void begin();
    // A number for an object written later (or now).
    int reserveObject();
    // body: what goes between "obj" and "endobj" (a dictionary, an array…).
    void writeObject(int number, const QByteArray& body);
    // A stream; entries are the dictionary's contents without the brackets
    // and without /Length and /Filter, which are added.
    void writeStream(int number, const QByteArray& entries, const QByteArray& data, bool deflate = true);
    // The cross-reference table and the trailer (info: 0 for none).
    void finish(int infoObject);

    // Whether every write so far reached the device.
    bool succeeded() const { return !_failed; }

    // data in the zlib format of the FlateDecode filter.
    static QByteArray deflated(const QByteArray& data);
    // text as a PDF string literal, brackets included (UTF-16 when not plain ASCII).
    static QByteArray stringLiteral(const QString& text);

private:
    void write(const QByteArray& bytes);
    void startObject(int number);

    QIODevice& _device;
    qint64 _position = 0;
    std::vector<qint64> _offsets; // index: object number; 0 none written
    bool _failed = false;
};

} // namespace platform
