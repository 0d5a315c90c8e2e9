/*
 * Turns a font name and a size into shared, read-only data that holds a QFont for painting and a
 * QRawFont for metrics. The named factories put their own default in place of an unusable size and
 * go through fontWithName() to data(), which resolves the name, builds both fonts and caches them
 * by name and size. A Font holds just a shared pointer to that data, so copies are cheap, and the
 * accessors read from it without resolving again.
 */
#include "platform/text/Font.h"

#include "platform/text/FontNameResolver.h"

#include <QFontInfo>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double UserFontSize = 12;
constexpr double FixedPitchFontSize = 10;
// Sizes are kept as given; painting uses a size within these bounds.
constexpr double SmallestRenderedSize = 0.01;
constexpr double LargestRenderedSize = 16384;
constexpr qsizetype CacheLimit = 1024;

const QString UserFontName = QStringLiteral("Helvetica");
const QString FixedPitchFontName = QStringLiteral("Monaco");
const QString SystemFontName = QStringLiteral("LucidaGrande");
const QString BoldSystemFontName = QStringLiteral("LucidaGrande-Bold");

// Zero, negative, infinite and NaN sizes give the fallback: -3 with a fallback of 12 becomes 12.
double sizeOrDefault(double size, double fallback)
{
    return std::isfinite(size) && size > 0 ? size : fallback;
}

QFont makeQFont(const ResolvedFontName& resolved, double size)
{
    QFont font(resolved.family);
    font.setStyleHint(resolved.styleHint);
    font.setWeight(resolved.weight);
    font.setItalic(resolved.italic);
    // The style name is set when the resolver found an actual face; for a guessed face it is
    // empty, and weight and slant alone guide the match.
    if (!resolved.styleName.isEmpty())
        font.setStyleName(resolved.styleName);
    // Only the drawn size is clamped. A font asked for at 20000 points reports 20000 from
    // pointSize() but is drawn at 16384.
    font.setPointSizeF(std::clamp(size, SmallestRenderedSize, LargestRenderedSize));
    font.setHintingPreference(QFont::PreferNoHinting);
    if (QFontInfo(font).family().isEmpty())
        font.setFamily(FontNameResolver::systemFamily());
    return font;
}

} // namespace

struct Font::Data {
    QString name;
    double size = 0;
    QFont font;
    QRawFont raw;
};

std::shared_ptr<const Font::Data> Font::data(const QString& name, double size)
{
    static QHash<QPair<QString, double>, std::shared_ptr<const Data>> cache;
    const QPair<QString, double> key { name, size };
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return found.value();
    auto made = std::make_shared<Data>();
    made->name = name;
    made->size = size;
    made->font = makeQFont(FontNameResolver::resolve(name), size);
    made->raw = QRawFont::fromFont(made->font);
    // fromFont() scales points by the screen's resolution, so 12 points at 96 dots per inch would
    // be 16 pixels. Setting 12 pixels here makes the metrics independent of the screen.
    made->raw.setPixelSize(made->font.pointSizeF());
    // The whole cache is dropped when full. Fonts in use are unaffected, since each shares
    // ownership of its data.
    if (cache.size() >= CacheLimit)
        cache.clear();
    cache.insert(key, made);
    return made;
}

Font::Font(std::shared_ptr<const Data> data)
    : _d(std::move(data))
{
}

Font::Font()
    : Font(data(UserFontName, UserFontSize))
{
}

Font::Font(const FontDescriptor& descriptor)
    : Font(fontWithName(descriptor.name, descriptor.pointSize))
{
}

Font Font::fontWithName(const QString& name, double size)
{
    return Font(data(name, sizeOrDefault(size, UserFontSize)));
}

Font Font::fontFromAttributeValue(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<FontDescriptor>())
        return Font(value.value<FontDescriptor>());
    return Font();
}

Font Font::userFontOfSize(double size)
{
    return fontWithName(UserFontName, sizeOrDefault(size, UserFontSize));
}

Font Font::userFixedPitchFontOfSize(double size)
{
    // The fallback has to be applied before fontWithName(), which would turn a size of 0 into 12
    // and not the 10 meant here.
    return fontWithName(FixedPitchFontName, sizeOrDefault(size, FixedPitchFontSize));
}

Font Font::systemFontOfSize(double size)
{
    return fontWithName(SystemFontName, sizeOrDefault(size, systemFontSize()));
}

Font Font::boldSystemFontOfSize(double size)
{
    return fontWithName(BoldSystemFontName, sizeOrDefault(size, systemFontSize()));
}

Font Font::labelFontOfSize(double size)
{
    return fontWithName(SystemFontName, sizeOrDefault(size, labelFontSize()));
}

const QString& Font::fontName() const
{
    return _d->name;
}

QString Font::familyName() const
{
    return _d->raw.isValid() ? _d->raw.familyName() : QFontInfo(_d->font).family();
}

double Font::pointSize() const
{
    return _d->size;
}

bool Font::isBold() const
{
    // DemiBold already counts as bold here, whereas FontManager sets BoldFontMask from
    // fontconfig's bold weight upwards.
    return _d->font.weight() >= QFont::DemiBold;
}

bool Font::isItalic() const
{
    return _d->font.italic();
}

bool Font::isFixedPitch() const
{
    return QFontInfo(_d->font).fixedPitch();
}

double Font::ascender() const
{
    return _d->raw.ascent();
}

double Font::descender() const
{
    // QRawFont gives the descent as a positive distance, so the sign is turned;
    // underlinePosition() does the same.
    return -_d->raw.descent();
}

double Font::leading() const
{
    return _d->raw.leading();
}

double Font::xHeight() const
{
    return _d->raw.xHeight();
}

double Font::capHeight() const
{
    return _d->raw.capHeight();
}

double Font::underlinePosition() const
{
    return -_d->raw.underlinePosition();
}

double Font::underlineThickness() const
{
    return _d->raw.lineThickness();
}

double Font::defaultLineHeight() const
{
    // The descender is negative, so subtracting it adds its depth: 9 - (-3) + 1 is 13.
    return ascender() - descender() + leading();
}

const QFont& Font::qfont() const
{
    return _d->font;
}

const QRawFont& Font::rawFont() const
{
    return _d->raw;
}

} // namespace platform
