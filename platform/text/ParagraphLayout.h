// One paragraph shaped by QTextLayout: its characters (the terminator
// included, though it is not handed to Qt), its style and its lines, shaped
// at the paragraph's shaping scale and answered in points. Lines are
// asked for in order with a width each; asking again with the widths used
// before gives back the same lines without shaping again, so a paragraph that
// no edit touched is laid out anew cheaply.
#pragma once

#include "platform/foundation/Range.h"
#include "platform/text/Font.h"
#include "platform/text/ParagraphLine.h"
#include "platform/text/ParagraphStyle.h"

#include <QTextLayout>

#include <memory>
#include <utility>
#include <vector>

namespace platform {

class AttributedString;

class ParagraphLayout {
public:
    // paragraph: the characters from its start through its terminator (if any).
    ParagraphLayout(const AttributedString& text, Range paragraph);
    ParagraphLayout(const ParagraphLayout&) = delete;
    ParagraphLayout& operator=(const ParagraphLayout&) = delete;

    Range characters() const { return _characters; }
    // An edit before the paragraph moved it.
    void moveBy(qint64 offset) { _characters.location += offset; }
    // The characters before the terminator, as Qt lays them out.
    qint64 textLength() const { return _layout.text().size(); }
    const ParagraphStyle& style() const { return _style; }
    bool isRightToLeft() const { return _rightToLeft; }

    // Line index laid out at the width; invalid when the text ended before it.
    ParagraphLine lineAt(int index, double width);
    // Places a line (in its container's coordinates); kept across a relayout.
    void setLinePosition(int index, const QPointF& position);
    // Ends the layout; the lines stay readable.
    void finish();
    ParagraphLine line(int index) const { return { _layout.lineAt(index), _scale }; }

    // The tallest picture among the paragraph's own positions [start, start + length); 0 without one.
    double attachmentHeight(int start, int length) const;

    // Positions in the paragraph's own text (0 to textLength()).
    bool isClusterStart(qint64 position) const;
    qint64 nextClusterStart(qint64 position) const;

private:
    void collectAttachments(const AttributedString& text, Range body, QString* bodyText);
    void relayoutTo(int index);

    Range _characters;
    ParagraphStyle _style;
    bool _rightToLeft = false;
    double _scale = 1;
    QTextLayout _layout;
    std::vector<double> _widths; // of the lines made so far
    std::vector<QPointF> _positions;
    std::vector<std::pair<int, double>> _attachmentHeights; // position, height
    bool _open = false;
};

} // namespace platform
