// Turns a font name as the platform writes it ("Helvetica-Bold",
// "Courier New Bold", "ArialMT", "LucidaGrande") into a family and a face
// that fontconfig can match through QFont; the PostScript name of an
// installed face gives that face by its style name. Results are cached per name.
#pragma once

#include <QFont>
#include <QString>

namespace platform {

struct ResolvedFontName {
    QString family;
    QFont::Weight weight = QFont::Normal;
    bool italic = false;
    QFont::StyleHint styleHint = QFont::AnyStyle;
    // Of an installed face named by its PostScript name; empty otherwise.
    QString styleName;
};

class FontNameResolver {
public:
    static ResolvedFontName resolve(const QString& name);
    // The family of the user interface; names of the platform's system font map to it.
    static QString systemFamily();

private:
    static ResolvedFontName resolveUncached(const QString& name);
};

} // namespace platform
