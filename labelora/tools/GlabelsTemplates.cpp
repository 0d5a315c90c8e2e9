// Reads gLabels' template files with a streaming XML reader, which compares
// local names, so files with and without the namespace read alike.
#include "GlabelsTemplates.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

// The number becomes points at 72 to the inch: "2.5in" gives 180, "1cm" about 28.35, and a bare
// number already counts as points. When the result is false, points is left untouched, and
// lengthAttribute relies on that to return its 0.
bool glabelsLengthInPoints(const QString& text, double* points)
{
    // Anchored at both ends, so stray text after the unit fails the whole length instead of being
    // cut off. Units match in lower case only: "2IN" does not read.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*([-+]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][-+]?[0-9]+)?)\\s*([a-z]*)\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    // A number too large for a double, such as "1e999", fits the pattern and is turned away here.
    if (!ok || !std::isfinite(value))
        return false;
    const QString unit = match.captured(2);
    double factor = 1;
    if (unit == QLatin1String("in"))
        factor = 72;
    else if (unit == QLatin1String("mm"))
        factor = 72 / 25.4;
    else if (unit == QLatin1String("cm"))
        factor = 72 / 2.54;
    else if (unit == QLatin1String("pc"))
        factor = 12;
    else if (!unit.isEmpty() && unit != QLatin1String("pt"))
        return false;
    *points = value * factor;
    return true;
}

namespace {

// ok is cleared on failure but never set to true, so one flag can gather a whole run of calls and
// must start as true. An unreadable length also comes back as 0; the flag is what tells it from an
// absent one.
double lengthAttribute(const QXmlStreamAttributes& attributes, const QString& name, bool* ok)
{
    // An absent or empty attribute is 0, as gLabels reads it.
    if (attributes.value(name).trimmed().isEmpty())
        return 0;
    double points = 0;
    if (!glabelsLengthInPoints(attributes.value(name).toString(), &points))
        *ok = false;
    return points;
}

// Expects the reader on the start tag of a shape and leaves it on the matching end tag, so the
// loop in readTemplate goes on with the next sibling. A second shape in one template overwrites
// the sizes, adds its layouts to those already there and raises shapeCount to 2.
void readShape(QXmlStreamReader& xml, GlabelsTemplate& t, GlabelsShape shape, bool* ok)
{
    const QXmlStreamAttributes a = xml.attributes();
    ++t.shapeCount;
    t.shape = shape;
    t.width = lengthAttribute(a, QStringLiteral("width"), ok);
    t.height = lengthAttribute(a, QStringLiteral("height"), ok);
    t.round = lengthAttribute(a, QStringLiteral("round"), ok);
    t.radius = lengthAttribute(a, QStringLiteral("radius"), ok);
    t.hole = lengthAttribute(a, QStringLiteral("hole"), ok);
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("Layout")) {
            const QXmlStreamAttributes l = xml.attributes();
            GlabelsLayout layout;
            // A missing or malformed count becomes 0 without clearing ok, unlike the lengths
            // below.
            layout.nx = l.value(QStringLiteral("nx")).toInt();
            layout.ny = l.value(QStringLiteral("ny")).toInt();
            layout.x0 = lengthAttribute(l, QStringLiteral("x0"), ok);
            layout.y0 = lengthAttribute(l, QStringLiteral("y0"), ok);
            layout.dx = lengthAttribute(l, QStringLiteral("dx"), ok);
            layout.dy = lengthAttribute(l, QStringLiteral("dy"), ok);
            t.layouts.append(layout);
        }
        // Needed for Layout too: its attributes are taken, but the reader must still pass its end
        // tag before the next sibling can be read.
        xml.skipCurrentElement();
    }
}

GlabelsTemplate readTemplate(QXmlStreamReader& xml, const QString& path)
{
    GlabelsTemplate t;
    t.sourceFile = path;
    const QXmlStreamAttributes a = xml.attributes();
    t.brand = a.value(QStringLiteral("brand")).toString().trimmed();
    t.part = a.value(QStringLiteral("part")).toString().trimmed();
    t.paperId = a.value(QStringLiteral("size")).toString();
    t.equiv = a.value(QStringLiteral("equiv")).toString().trimmed();
    // The presence of _description decides, not its content: an empty one still wins over
    // description.
    t.description = a.hasAttribute(QStringLiteral("_description"))
        ? a.value(QStringLiteral("_description")).toString()
        : a.value(QStringLiteral("description")).toString();
    // Shared by the page, shape and layout lengths, so a single unreadable one leaves the whole
    // template without a shape.
    bool ok = true;
    t.pageWidth = lengthAttribute(a, QStringLiteral("width"), &ok);
    t.pageHeight = lengthAttribute(a, QStringLiteral("height"), &ok);
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
        if (name == QLatin1String("Meta")) {
            const QString category = xml.attributes().value(QStringLiteral("category")).toString();
            if (!category.isEmpty())
                t.categories.append(category);
            xml.skipCurrentElement();
        } else if (name == QLatin1String("Label-rectangle")) {
            readShape(xml, t, GlabelsShape::Rectangle, &ok);
        } else if (name == QLatin1String("Label-round")) {
            readShape(xml, t, GlabelsShape::Round, &ok);
        } else if (name == QLatin1String("Label-ellipse")) {
            readShape(xml, t, GlabelsShape::Ellipse, &ok);
        } else if (name == QLatin1String("Label-cd")) {
            readShape(xml, t, GlabelsShape::Disc, &ok);
        } else {
            xml.skipCurrentElement();
        }
    }
    if (!ok)
        t.shape = GlabelsShape::None; // a length that does not read: the checks drop it
    return t;
}

} // namespace

// Appends, so one list can collect several files. Templates go in as they are read: an XML error
// late in a file returns false with the earlier ones still in the list.
bool readGlabelsTemplateFile(const QString& path, QList<GlabelsTemplate>* templates, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("Glabels-templates")) {
        *error = QStringLiteral("not a template file");
        return false;
    }
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("Template"))
            templates->append(readTemplate(xml, path));
        else
            xml.skipCurrentElement();
    }
    // Malformed XML also ends the loop above, because readNextStartElement returns false both at
    // the end and on an error; this check tells the two apart.
    if (xml.hasError()) {
        *error = xml.errorString();
        return false;
    }
    return true;
}

// Parts are sought in the whole list, whatever file they came from, so the list should be complete
// before this runs. It changes entries in place and never resizes the list, which keeps the
// indexes and pointers below valid.
void resolveGlabelsEquivalents(QList<GlabelsTemplate>& templates)
{
    QHash<QString, qsizetype> byPart;
    for (qsizetype i = 0; i < templates.size(); ++i) {
        // Equivalents stay out of the index, so a hit is a part with data of its own. Without the
        // newline, brand "A" with part "11" and brand "A1" with part "1" would share a key. Of two
        // originals with the same key, the later one wins.
        if (templates[i].equiv.isEmpty())
            byPart.insert(templates[i].brand + QChar(u'\n') + templates[i].part, i);
    }
    for (GlabelsTemplate& t : templates) {
        if (t.equiv.isEmpty())
            continue;
        // An equivalent may name another equivalent; follow the chain a few steps.
        QString part = t.equiv;
        const GlabelsTemplate* original = nullptr;
        // If A names B and B names the original C, step 0 misses B in the index and moves part on
        // to C, which step 1 finds. The limit also ends a circle, such as A naming B and B naming
        // A.
        for (int step = 0; step < 8 && !original; ++step) {
            const auto found = byPart.constFind(t.brand + QChar(u'\n') + part);
            if (found != byPart.cend()) {
                original = &templates[*found];
                break;
            }
            const auto next
                = std::find_if(templates.cbegin(), templates.cend(), [&](const GlabelsTemplate& o) {
                      return o.brand == t.brand && o.part == part && !o.equiv.isEmpty();
                  });
            if (next == templates.cend())
                break;
            part = next->equiv;
        }
        if (!original)
            continue;
        // Whatever is not restored below comes from the original, categories included. Keeping
        // equiv lets a part that is already filled in still serve as a link in the chain of a
        // later one.
        GlabelsTemplate copy = *original;
        copy.brand = t.brand;
        copy.part = t.part;
        copy.equiv = t.equiv;
        copy.sourceFile = t.sourceFile;
        t = copy;
    }
}
