// A fast reader of the XML form for the documents that writers make: UTF-8,
// the five predefined entities and character references, CDATA, comments, a
// document type without an internal subset. It answers nothing for anything
// else, malformed documents included, which the full XML reader then reads or
// refuses: what it answers is what the full reader would answer.
#pragma once

#include <QByteArrayView>
#include <QVariant>

#include <optional>

namespace platform::plist {

class XmlScanner {
public:
    explicit XmlScanner(QByteArrayView data);

    std::optional<QVariant> read();

private:
    struct Tag {
        QByteArrayView name;
        bool empty = false; // <name/>
    };

    bool readDocument(QVariant* value);
    bool readDeclaration();
    bool skipDoctype();
    bool skipComment();
    // Whitespace and comments.
    bool skipMisc();
    bool readStartTag(Tag* tag);
    bool readEndTag(QByteArrayView name);
    bool readName(QByteArrayView* name);
    bool readQuoted(QByteArrayView* text);
    bool readValue(const Tag& tag, int depth, QVariant* value);
    bool readDictionary(const Tag& tag, int depth, QVariant* value);
    bool readArray(const Tag& tag, int depth, QVariant* value);
    // The element's text up to its end tag, entities resolved and line ends
    // made line feeds; `ascii` tells whether it is all ASCII.
    bool readText(const Tag& tag, QByteArrayView* text, bool* ascii);
    bool readReference(char32_t* code);
    bool skipSpace();
    bool startsWith(QByteArrayView prefix) const;

    const char* _at;
    const char* _end;
    // The text of an element whose text had to be rewritten.
    QByteArray _text;
};

} // namespace platform::plist
