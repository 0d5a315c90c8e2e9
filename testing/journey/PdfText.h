// What a PDF file says, as pdftotext and pdfinfo read it.
#pragma once

#include <QString>

namespace journey {

class PdfText {
public:
    static PdfText read(const QString& path);

    int pageCount() const { return _pages; }
    // The words, in order, somewhere on a page; blanks and line breaks count alike.
    bool holds(const QString& words) const;
    const QString& text() const { return _text; }

private:
    QString _text;
    int _pages = 0;
};

} // namespace journey
