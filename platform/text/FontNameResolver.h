// Turns a font name as the platform writes it ("Helvetica-Bold",
// "Courier New Bold", "ArialMT", "LucidaGrande") into a family and a face
// that fontconfig can match through QFont. Results are cached per name.
#pragma once

#include <QFont>
#include <QString>

namespace platform {

struct ResolvedFontName {
    QString family;
    QFont::Weight weight = QFont::Normal;
    bool italic = false;
    QFont::StyleHint styleHint = QFont::AnyStyle;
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
