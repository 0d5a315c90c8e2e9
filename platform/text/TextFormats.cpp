/*
 * Turns runs of attributes into the fonts, format ranges and text options that Qt shapes a
 * paragraph with. The scale chosen by shapingScale has to be passed alike to the font, format and
 * option functions, because sizes, kerns, picture widths and tab stops are all multiplied by it.
 * Glyph advances are measured on a device of 72 dots per inch, and both kerns and attachment
 * widths become letter spacing relative to them. Attributes that are missing or of the wrong kind
 * fall back to defaults instead of failing.
 */
#include "platform/text/TextFormats.h"

#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"
#include "platform/text/TextAttachment.h"
#include "platform/text/TextAttributes.h"

#include <QFontMetricsF>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double DefaultTabInterval = 28;
// Font sizes are shaped to 1/64 point; above LargestFinelyShapedSize a whole
// point is a small enough step.
constexpr double FineShapingScale = 64;
constexpr double LargestFinelyShapedSize = 128;
// 72 dots per inch in dots per metre, rounded so that Qt reads back 72.
constexpr int PointsPerMetre = 2835;

// Gives nothing for a value that is absent, can't be converted to a number, or is infinite or NaN,
// so callers can calculate with the result unchecked.
std::optional<double> numberAttribute(const AttributeSet& attributes, const QString& name)
{
    const QVariant value = attributes.value(name);
    bool ok = false;
    const double number = value.toDouble(&ok);
    return value.isValid() && ok && std::isfinite(number) ? std::optional(number) : std::nullopt;
}

// AlignAbsolute keeps Qt from swapping left and right in right-to-left text; the natural side is
// therefore worked out here from the direction.
Qt::Alignment qtAlignment(TextAlignment alignment, bool rightToLeft)
{
    switch (alignment) {
    case TextAlignment::Left:
        return Qt::AlignLeft | Qt::AlignAbsolute;
    case TextAlignment::Right:
        return Qt::AlignRight | Qt::AlignAbsolute;
    case TextAlignment::Center:
        return Qt::AlignHCenter;
    case TextAlignment::Justified:
        return Qt::AlignJustify;
    case TextAlignment::Natural:
        break;
    }
    return (rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
}

// Word wrapping still breaks inside a word that is wider than the line. Modes other than the two
// wrapping ones keep the paragraph on a single line.
QTextOption::WrapMode wrapMode(LineBreakMode mode)
{
    switch (mode) {
    case LineBreakMode::ByWordWrapping:
        return QTextOption::WrapAtWordBoundaryOrAnywhere;
    case LineBreakMode::ByCharWrapping:
        return QTextOption::WrapAnywhere;
    default:
        return QTextOption::NoWrap;
    }
}

QTextOption::TabType tabType(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::Right:
        return QTextOption::RightTab;
    case TextAlignment::Center:
        return QTextOption::CenterTab;
    default:
        return QTextOption::LeftTab;
    }
}

// Spacing that makes a glyph of the advance take width instead. Qt scales
// absolute letter spacing by the whole part of (dots per inch / 96), which is
// 0 at our 72, so spacing is given as a percentage of the glyph's own advance.
QTextCharFormat spacedFormat(QTextCharFormat format, double advance, double width)
{
    // A glyph without advance can't be widened by a percentage, and dividing by it would fail; the
    // negated test also catches NaN.
    if (!(advance > 0))
        return format;
    QFont font = format.font();
    // An advance of 8 that should take 10 gets 125 percent. The floor keeps the percentage above
    // zero when a negative kern is as large as the advance or larger.
    font.setLetterSpacing(QFont::PercentageSpacing, std::max(100 * width / advance, 0.01));
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    return format;
}

// A character and the combining marks after it.
qint64 clusterEnd(const QString& string, qint64 index, qint64 end)
{
    // A surrogate pair counts as one character, and the marks after it stay with it: "e" with a
    // combining acute gives index + 2. The search stops at end, so a cluster never reaches into
    // the next attribute run.
    qint64 next = index + 1;
    if (string.at(index).isHighSurrogate() && next < end && string.at(next).isLowSurrogate())
        ++next;
    while (next < end && string.at(next).isMark())
        ++next;
    return next;
}

// Collects format ranges relative to origin. Pieces must be appended in order and without gaps,
// because an equal format just lengthens the last range: with origin 100, 100 to 104 and 104 to
// 110 in one format become start 0, length 10.
class FormatList {
public:
    explicit FormatList(qint64 origin)
        : _origin(origin)
    {
    }
    void append(qint64 from, qint64 to, const QTextCharFormat& format)
    {
        if (!_formats.isEmpty() && _formats.last().format == format)
            _formats.last().length += static_cast<int>(to - from);
        else
            _formats.append({ static_cast<int>(from - _origin), static_cast<int>(to - from), format });
    }
    QList<QTextLayout::FormatRange> take() { return std::move(_formats); }

private:
    qint64 _origin;
    QList<QTextLayout::FormatRange> _formats;
};

} // namespace

QPaintDevice* pointsPaintDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(PointsPerMetre);
        image.setDotsPerMeterY(PointsPerMetre);
        return image;
    }();
    return &device;
}

Font fontOfAttributes(const AttributeSet& attributes)
{
    return Font::fontFromAttributeValue(attributes.value(FontAttributeName));
}

// One fractional size makes the whole range use the fine scale, unless its largest font is above
// the limit: 12 with 13.5 gives 64, 12 with 200.5 gives 1. The range is clamped to the text first.
double shapingScale(const AttributedString& text, Range range)
{
    const qint64 length = text.length();
    const qint64 start = std::clamp<qint64>(range.location, 0, length);
    const qint64 end = std::clamp<qint64>(maxRange(range), start, length);
    bool fractional = false;
    double largest = 0;
    const auto take = [&](const AttributeSet& attributes) {
        const double size = fontOfAttributes(attributes).pointSize();
        fractional = fractional || size != std::round(size);
        largest = std::max(largest, size);
    };
    if (start == end) {
        // An empty range has no run of its own and takes the attributes of the character before
        // it, or those at index 0 at the start.
        take(text.attributeSetAtIndex(std::max<qint64>(start - 1, 0)));
    } else {
        for (qint64 index = start; index < end;) {
            Range run;
            take(text.attributeSetAtIndex(index, &run));
            // Moves on by at least one character, so the loop ends even if a run came back empty.
            index = std::max(maxRange(run), index + 1);
        }
    }
    return fractional && largest <= LargestFinelyShapedSize ? FineShapingScale : 1;
}

QFont shapingFont(const AttributeSet& attributes, double scale)
{
    QFont font = fontOfAttributes(attributes).qfont();
    if (scale != 1)
        font.setPointSizeF(font.pointSizeF() * scale);
    // The kern itself is spacing, set per character by shapingFormats.
    if (numberAttribute(attributes, KernAttributeName))
        font.setKerning(false);
    // The expansion is a natural logarithm: 0 gives a stretch of 100, unchanged, and 0.1 gives
    // 111. Qt accepts stretches from 1 to 4000.
    if (const auto expansion = numberAttribute(attributes, ExpansionAttributeName))
        font.setStretch(std::clamp(static_cast<int>(std::lround(100 * std::exp(*expansion))), 1, 4000));
    return font;
}

QTextCharFormat shapingFormat(const AttributeSet& attributes, double scale)
{
    QTextCharFormat format;
    // Every font property is written, including those left at their defaults, so none is taken
    // from the layout's own font.
    format.setFont(shapingFont(attributes, scale), QTextCharFormat::FontPropertiesAll);
    return format;
}

// Walks the attribute runs, cut to the range. A run without attachment or effective kern is
// appended whole; otherwise each cluster gets its own spacing, since the percentage depends on the
// glyph's advance.
QList<QTextLayout::FormatRange> shapingFormats(const AttributedString& text, Range range, double scale)
{
    FormatList formats(range.location);
    const QString& string = text.string();
    qint64 index = range.location;
    while (index < maxRange(range)) {
        Range run;
        const AttributeSet& attributes = text.attributeSetAtIndex(index, &run);
        const QTextCharFormat format = shapingFormat(attributes, scale);
        const qint64 end = std::min(maxRange(run), maxRange(range));
        const TextAttachmentRef attachment = attachmentOfAttributes(attributes);
        const std::optional<double> kern = numberAttribute(attributes, KernAttributeName);
        if (!attachment && (!kern || *kern == 0)) {
            formats.append(index, end, format);
            index = end;
            continue;
        }
        const QFontMetricsF metrics(format.font(), pointsPaintDevice());
        const QTextCharFormat pictureFormat = attachment
            ? spacedFormat(format, metrics.horizontalAdvance(QChar(AttachmentStandIn)),
                attachment->size().width() * scale)
            : format;
        for (qint64 i = index; i < end;) {
            const qint64 next = clusterEnd(string, i, end);
            // An attachment attribute can also cover ordinary characters; those are shaped as
            // text. On the attachment character itself the picture's width counts and a kern is
            // ignored.
            if (attachment && string.at(i) == QChar(AttachmentCharacter)) {
                formats.append(i, i + 1, pictureFormat);
                i += 1;
                continue;
            }
            if (kern && *kern != 0) {
                const double advance = next == i + 1 ? metrics.horizontalAdvance(string.at(i))
                                                     : metrics.horizontalAdvance(string.mid(i, next - i));
                // The kern is added to the measured advance of the whole cluster: 7 with a kern of
                // 1.5 at scale 1 asks for 8.5.
                formats.append(i, next, spacedFormat(format, advance, advance + *kern * scale));
            } else {
                formats.append(i, next, format);
            }
            i = next;
        }
        index = end;
    }
    return formats.take();
}

bool needsShapingFormats(const AttributedString& text, Range range, qint64 fontIndex)
{
    if (range.length <= 0)
        return true;
    Range run;
    const AttributeSet& attributes = text.attributeSetAtIndex(range.location, &run);
    // The font speaks for the range only if one run covers both the whole range and fontIndex; an
    // empty range was already answered with true.
    if (run.location > range.location || maxRange(run) < maxRange(range) || fontIndex < run.location
        || fontIndex >= maxRange(run))
        return true;
    const std::optional<double> kern = numberAttribute(attributes, KernAttributeName);
    return (kern && *kern != 0) || attachmentOfAttributes(attributes);
}

ParagraphStyle paragraphStyleOfAttributes(const AttributeSet& attributes)
{
    const QVariant value = attributes.value(ParagraphStyleAttributeName);
    if (value.metaType() == QMetaType::fromType<ParagraphStyle>())
        return value.value<ParagraphStyle>();
    return ParagraphStyle::defaultParagraphStyle();
}

bool isRightToLeftParagraph(const ParagraphStyle& style, const QString& text)
{
    switch (style.baseWritingDirection()) {
    case WritingDirection::LeftToRight:
        return false;
    case WritingDirection::RightToLeft:
        return true;
    case WritingDirection::Natural:
        break;
    }
    // Text without any strong character, an empty paragraph included, runs left to right.
    return text.isRightToLeft();
}

// Tab positions are lengths and so are scaled like the fonts: a stop at 100 lies at 6400 at scale
// 64. An interval of 0 or less means the default one.
QTextOption textOptionForParagraph(const ParagraphStyle& style, bool rightToLeft, double scale)
{
    QTextOption option(qtAlignment(style.alignment(), rightToLeft));
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(wrapMode(style.lineBreakMode()));
    option.setUseDesignMetrics(true);
    QList<QTextOption::Tab> tabs;
    for (const TextTab& stop : style.tabStops())
        tabs.append(QTextOption::Tab(stop.location * scale, tabType(stop.alignment)));
    option.setTabs(tabs);
    option.setTabStopDistance(
        (style.defaultTabInterval() > 0 ? style.defaultTabInterval() : DefaultTabInterval) * scale);
    return option;
}

} // namespace platform
