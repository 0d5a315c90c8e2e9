// The flow of one text through a chain of containers, paragraph by paragraph
// and line by line: each line is as wide as its container allows and goes into
// the first container, from the current one on, that still has room for its
// height. A container too small for a line gets none and the text goes on in
// the next; text left when the containers run out is not laid out.
//
// Lines are kept in text order with the positions Qt draws them at (container
// coordinates); an invalidation drops the lines from the paragraph it touches
// on, and the flow goes on from there when asked.
#pragma once

#include "platform/foundation/Range.h"

#include <QRectF>
#include <QSizeF>

#include <memory>
#include <optional>
#include <vector>

namespace platform {

class AttributedString;
class ParagraphCache;
class ParagraphLayout;
class ParagraphLine;
class ParagraphStyle;

struct ContainerGeometry {
    QSizeF size;
    double padding = 0;
};

struct LineFragment {
    Range characters; // the last line of a paragraph holds its terminator
    int container = -1;
    QRectF rect; // the whole width of the container
    QRectF usedRect; // the glyphs, the padding on both sides and the line spacing
    double baseline = 0;
    int paragraph = -1; // index into the flow's paragraphs; -1 for the extra line
    int line = -1; // index of the line in its paragraph layout
};

// A container finished: -1 when the containers ran out; atEnd when the text ended in it.
struct FlowCompletion {
    int container = -1;
    bool atEnd = false;
};

class TextFlow {
public:
    enum class Status { InProgress, Finished, Overflowed };

    struct Environment {
        const AttributedString& text;
        const std::vector<ContainerGeometry>& containers;
        ParagraphCache& cache;
        bool usesFontLeading;
        std::vector<FlowCompletion>& completions;
    };

    void reset();
    void invalidateFromCharacter(qint64 index);
    void invalidateFromContainer(int container);

    // Lays out the next paragraph, or finishes the flow after the last one.
    void step(const Environment& environment);

    Status status() const { return _status; }
    bool isContainerComplete(int container) const
    {
        return _status != Status::InProgress || _container > container;
    }
    bool isLaidOutThrough(qint64 index) const { return _status != Status::InProgress || index < _next; }
    // Characters before it have lines (when the flow stopped, those that fitted).
    qint64 laidOutLength() const;

    const std::vector<LineFragment>& lines() const { return _lines; }
    // The layout of a line, the extra line's too.
    const ParagraphLayout& layoutOfLine(const LineFragment& line) const;
    // The empty line after a final paragraph terminator (or of an empty text).
    const std::optional<LineFragment>& extraLine() const { return _extraLine; }
    // Where the text ended; -1 until the flow finished, or when nothing fitted.
    int endContainer() const { return _endContainer; }

    // The line that holds the character; -1 when it has none.
    int lineIndexForCharacter(qint64 index) const;
    // The lines of a container: [first, end).
    std::pair<int, int> linesOfContainer(int container) const;

private:
    struct Paragraph {
        std::shared_ptr<ParagraphLayout> layout;
        int firstLine = 0;
        int startContainer = 0;
        double startY = 0;
    };
    struct LineBox {
        double x = 0;
        double width = 0;
    };
    struct LineMetrics {
        double descent = 0;
        double height = 0;
        double before = 0;
        double spacing = 0;
        double after = 0;
        double fitHeight() const { return before + height; }
        double fragmentHeight() const { return before + height + spacing + after; }
    };

    void truncateToParagraph(int paragraph);
    void resumeAtLine(int line, int container);
    bool continueParagraph(const Environment& environment, int paragraph, int firstLine);
    bool placeParagraph(const Environment& environment, int paragraph, int firstLine);
    std::optional<LineFragment> placeLine(
        const Environment& environment, ParagraphLayout& layout, int paragraph, int lineIndex, bool* last);
    LineFragment record(ParagraphLayout& layout, int paragraph, int lineIndex, const ParagraphLine& line,
        const LineBox& box, const LineMetrics& metrics, const ContainerGeometry& geometry);
    void finish(const Environment& environment);
    void placeExtraLine(const Environment& environment);
    static LineBox lineBox(
        const ContainerGeometry& geometry, const ParagraphStyle& style, bool first, bool rightToLeft);
    static LineMetrics lineMetrics(const ParagraphLine& line, const ParagraphStyle& style, bool first,
        bool last, bool usesFontLeading, double attachmentHeight);

    std::vector<LineFragment> _lines;
    std::vector<Paragraph> _paragraphs;
    std::shared_ptr<ParagraphLayout> _extraLayout;
    std::optional<LineFragment> _extraLine;
    Status _status = Status::InProgress;
    int _container = 0; // where the next line goes
    double _y = 0; // top of the next line in that container
    qint64 _next = 0; // first character of the next paragraph
    int _resumeLine = -1; // the last paragraph goes on from this line
    int _endContainer = -1;
    bool _extraLineWanted = false;
};

} // namespace platform
