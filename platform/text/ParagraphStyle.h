// The layout settings of a paragraph: alignment, writing direction, line
// breaking, indents, line heights and spacings, tab stops. A value type; two
// styles are equal when every setting is.
#pragma once

#include <QList>
#include <QMetaType>

namespace platform {

enum class TextAlignment { Left = 0, Right = 1, Center = 2, Justified = 3, Natural = 4 };

enum class WritingDirection { Natural = -1, LeftToRight = 0, RightToLeft = 1 };

enum class LineBreakMode {
    ByWordWrapping = 0,
    ByCharWrapping = 1,
    ByClipping = 2,
    ByTruncatingHead = 3,
    ByTruncatingTail = 4,
    ByTruncatingMiddle = 5,
};

struct TextTab {
    TextAlignment alignment = TextAlignment::Left; // Left, Right, Center (or Natural as Left)
    double location = 0;

    friend bool operator==(const TextTab&, const TextTab&) = default;
};

class ParagraphStyle {
public:
    // Natural alignment and direction, word wrapping, no indents or spacings,
    // twelve left tab stops 28 points apart.
    ParagraphStyle();
    static const ParagraphStyle& defaultParagraphStyle();

    TextAlignment alignment() const { return _alignment; }
    void setAlignment(TextAlignment alignment) { _alignment = alignment; }
    WritingDirection baseWritingDirection() const { return _baseWritingDirection; }
    void setBaseWritingDirection(WritingDirection direction) { _baseWritingDirection = direction; }
    LineBreakMode lineBreakMode() const { return _lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode) { _lineBreakMode = mode; }

    // Lengths in points. A tail indent above 0 is measured from the leading
    // margin, one of 0 or below from the trailing margin.
    double firstLineHeadIndent() const { return _firstLineHeadIndent; }
    void setFirstLineHeadIndent(double indent) { _firstLineHeadIndent = indent; }
    double headIndent() const { return _headIndent; }
    void setHeadIndent(double indent) { _headIndent = indent; }
    double tailIndent() const { return _tailIndent; }
    void setTailIndent(double indent) { _tailIndent = indent; }

    // The natural line height is multiplied (when the multiple is above 0)
    // and then kept between the minimum and the maximum (0: no maximum).
    double lineHeightMultiple() const { return _lineHeightMultiple; }
    void setLineHeightMultiple(double multiple) { _lineHeightMultiple = multiple; }
    double minimumLineHeight() const { return _minimumLineHeight; }
    void setMinimumLineHeight(double height) { _minimumLineHeight = height; }
    double maximumLineHeight() const { return _maximumLineHeight; }
    void setMaximumLineHeight(double height) { _maximumLineHeight = height; }
    // Added below every line, after the paragraph's last line, before its first line.
    double lineSpacing() const { return _lineSpacing; }
    void setLineSpacing(double spacing) { _lineSpacing = spacing; }
    double paragraphSpacing() const { return _paragraphSpacing; }
    void setParagraphSpacing(double spacing) { _paragraphSpacing = spacing; }
    double paragraphSpacingBefore() const { return _paragraphSpacingBefore; }
    void setParagraphSpacingBefore(double spacing) { _paragraphSpacingBefore = spacing; }

    const QList<TextTab>& tabStops() const { return _tabStops; }
    void setTabStops(const QList<TextTab>& stops);
    void addTabStop(const TextTab& stop);
    // Stops beyond the last tab stop; 0 for none.
    double defaultTabInterval() const { return _defaultTabInterval; }
    void setDefaultTabInterval(double interval) { _defaultTabInterval = interval; }

    friend bool operator==(const ParagraphStyle&, const ParagraphStyle&) = default;

private:
    TextAlignment _alignment = TextAlignment::Natural;
    WritingDirection _baseWritingDirection = WritingDirection::Natural;
    LineBreakMode _lineBreakMode = LineBreakMode::ByWordWrapping;
    double _firstLineHeadIndent = 0;
    double _headIndent = 0;
    double _tailIndent = 0;
    double _lineHeightMultiple = 0;
    double _minimumLineHeight = 0;
    double _maximumLineHeight = 0;
    double _lineSpacing = 0;
    double _paragraphSpacing = 0;
    double _paragraphSpacingBefore = 0;
    QList<TextTab> _tabStops;
    double _defaultTabInterval = 0;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::ParagraphStyle)
