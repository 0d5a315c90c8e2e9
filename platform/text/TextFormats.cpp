#include "platform/text/TextFormats.h"

#include "platform/text/Font.h"
#include "platform/text/TextAttributes.h"

#include <QImage>

#include <cmath>

namespace platform {

namespace {

constexpr double DefaultTabInterval = 28;
// 72 dots per inch in dots per metre, rounded so that Qt reads back 72.
constexpr int PointsPerMetre = 2835;

std::optional<double> numberAttribute(const AttributeSet& attributes, const QString& name)
{
    const QVariant value = attributes.value(name);
    bool ok = false;
    const double number = value.toDouble(&ok);
    return value.isValid() && ok && std::isfinite(number) ? std::optional(number) : std::nullopt;
}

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

QFont shapingFont(const AttributeSet& attributes)
{
    QFont font = fontOfAttributes(attributes).qfont();
    if (const auto kern = numberAttribute(attributes, KernAttributeName)) {
        font.setKerning(false);
        font.setLetterSpacing(QFont::AbsoluteSpacing, *kern);
    }
    if (const auto expansion = numberAttribute(attributes, ExpansionAttributeName))
        font.setStretch(std::clamp(static_cast<int>(std::lround(100 * std::exp(*expansion))), 1, 4000));
    return font;
}

QTextCharFormat shapingFormat(const AttributeSet& attributes)
{
    QTextCharFormat format;
    format.setFont(shapingFont(attributes), QTextCharFormat::FontPropertiesAll);
    return format;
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
    return text.isRightToLeft();
}

QTextOption textOptionForParagraph(const ParagraphStyle& style, bool rightToLeft)
{
    QTextOption option(qtAlignment(style.alignment(), rightToLeft));
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(wrapMode(style.lineBreakMode()));
    option.setUseDesignMetrics(true);
    QList<QTextOption::Tab> tabs;
    for (const TextTab& stop : style.tabStops())
        tabs.append(QTextOption::Tab(stop.location, tabType(stop.alignment)));
    option.setTabs(tabs);
    option.setTabStopDistance(
        style.defaultTabInterval() > 0 ? style.defaultTabInterval() : DefaultTabInterval);
    return option;
}

} // namespace platform
