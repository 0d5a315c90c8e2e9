// The text view that edits a text area in place. Besides the platform text
// view's editing it keeps merge fields whole: the selection never starts or
// ends inside a field, deleting one character of a longer field selects the
// whole field instead, typing never extends a field, and copy, paste and
// drags carry the field dictionaries beside the rich text. It tells its text
// area of the user's changes.
#pragma once

#include "labelora/model/RBTextArea.h"

#include "platform/text/TextView.h"
#include "platform/text/TextViewDelegate.h"

#include <QList>

#include <memory>

namespace platform {
class Pasteboard;
class ValidatedItem;
}

// Posted with the text view as object when a drag of its text begins and ends.
extern const QString RBDragStartedInTextViewNotification; // "RBDragStartedInTextViewNotification"
extern const QString RBDragEndedInTextViewNotification; // "RBDragEndedInTextViewNotification"

class RBTextView : public platform::TextView,
                   public RBTextArea::TextEditor,
                   private platform::TextViewDelegate {
public:
    RBTextView(
        const QRectF& frame, std::shared_ptr<platform::TextContainer> container, QWidget* parent = nullptr);

    RBTextArea* textArea() const { return _textArea; }
    bool importsGraphics() const { return _importsGraphics; }
    quint64 autoresizingMask() const { return _autoresizingMask; }

    // The editor as the text area uses it.
    platform::LayoutManager* layoutManager() const override { return TextView::layoutManager(); }
    platform::TextContainer* textContainer() const override { return TextView::textContainer(); }
    void setDelegate(RBTextArea* area) override { _textArea = area; }
    void setTextContainerInset(const QSizeF& inset) override { TextView::setTextContainerInset(inset); }
    void setDrawsBackground(bool draws) override { TextView::setDrawsBackground(draws); }
    void setAllowsUndo(bool allows) override { TextView::setAllowsUndo(allows); }
    void setImportsGraphics(bool imports) override { _importsGraphics = imports; }
    void setAutoresizingMask(quint64 mask) override { _autoresizingMask = mask; }
    bool isHorizontallyResizable() const override { return TextView::isHorizontallyResizable(); }
    void setHorizontallyResizable(bool resizable) override { TextView::setHorizontallyResizable(resizable); }
    void setVerticallyResizable(bool resizable) override { TextView::setVerticallyResizable(resizable); }
    void setMinSize(const QSizeF& size) override { TextView::setMinSize(size); }
    void setMaxSize(const QSizeF& size) override { TextView::setMaxSize(size); }
    void setFrame(const QRectF& frame) override { TextView::setFrame(frame); }
    void setFrameOrigin(const QPointF& origin) override { TextView::setFrameOrigin(origin); }
    double frameRotation() const override { return TextView::frameRotation(); }
    void setFrameRotation(double degrees) override { TextView::setFrameRotation(degrees); }
    void setSelectedRange(platform::Range range) override { TextView::setSelectedRange(range); }
    void setFont(const QVariant& font) override;
    using TextView::mouseDown;
    void mouseDown(const QMouseEvent* event) override;
    void removeFromSuperview() override;

    // The field runs overlapping the range, in text order.
    QList<platform::Range> fieldsOverlappingRange(platform::Range range) const;
    // The new range corrected to field boundaries, given the range it replaces.
    platform::Range adjustRangeToFieldBoundaries(platform::Range newRange, platform::Range oldRange) const;
    // The field data of the selection; empty when no field overlaps it.
    QByteArray fieldRangeDataForPasteboard() const;

    void keyDown(QKeyEvent* event) override;
    platform::Range selectionRangeForProposedRange(
        platform::Range proposedRange, platform::SelectionGranularity granularity) override;
    bool shouldChangeTextInRange(platform::Range range, const std::optional<QString>& replacement) override;
    void didChangeText() override;
    void copy() override;
    void paste() override;
    void pasteAndMatchStyle() override;
    bool validateMenuItem(const platform::ValidatedItem& item) const;
    Qt::DropAction dragSelection(const QPointF& pressPoint, const QPointF& mousePoint) override;
    void concludeDragOperation(const QMimeData& data, qint64 index) override;
    void setNeedsDisplayInRect(const QRectF& rect) override;

private:
    // The selection through the platform, without correcting it again.
    void selectWithoutCheck(platform::Range range);
    // Declares the field data, rich text and plain text of the selection.
    void writeSelectionWithFields(platform::Pasteboard& pasteboard, const QByteArray& fieldData) const;

    // The platform view reports here; the text area hears of it.
    bool shouldChangeTextInRange(
        platform::TextView& view, platform::Range range, const std::optional<QString>& replacement) override;
    platform::Range shouldChangeSelection(
        platform::TextView& view, platform::Range oldRange, platform::Range newRange) override;
    void textViewDidChangeSelection(platform::TextView& view, platform::Range oldRange) override;
    void textDidChange(platform::TextView& view) override;
    void dropFieldFromTypingAttributes();

    bool checkSelection = true;
    bool keyWasPressed = false;
    bool doingDrop = false;
    RBTextArea* _textArea = nullptr;
    bool _importsGraphics = false;
    quint64 _autoresizingMask = 0;
};
