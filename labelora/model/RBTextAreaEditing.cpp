// In-place editing of a text area: choosing and placing the editor text
// view, the editor's delegate (placeholder text, growing while typing) and
// the hover areas of the merge fields that have format options.
#include "labelora/model/RBTextArea.h"

#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <cmath>
#include <limits>

using platform::LayoutManager;
using platform::Range;
using platform::TextContainer;
using platform::TextStorage;

// A flow area announces the start twice, first under this name and then under RBStartEditingText,
// while a stand-alone box posts only the latter. At the end each kind posts just its own
// notification.
const QString RBTextArea::RBStartEditingMultitextNotification
    = QStringLiteral("RBStartEditingMultitextNotification");
const QString RBTextArea::RBStartEditingText = QStringLiteral("RBStartEditingText");
const QString RBTextArea::RBEndEditingTextNotification = QStringLiteral("RBEndEditingTextNotification");
const QString RBTextArea::RBEndEditingMultitextNotification
    = QStringLiteral("RBEndEditingMultitextNotification");
const QString RBTextArea::RegularTextPlaceholderType = QStringLiteral("RegularText");

namespace {

constexpr double LargeLength = 1000000;
// Fixed left, right, bottom and top margins.
constexpr quint64 FixedMarginsMask = 45;

// One editing state serves all text areas. The shared editor is kept between edits and lent to one
// stand-alone box at a time, which sharedEditorInUse records.
struct EditingState {
    RBTextArea::EditingHost* host = nullptr;
    RBTextArea::TextEditor* sharedEditor = nullptr;
    bool sharedEditorInUse = false;
};

EditingState& editing()
{
    static EditingState state;
    return state;
}

void post(const QString& name, const RBTextArea* area)
{
    platform::NotificationCenter::defaultCenter().postNotification(name, area);
}

// The editor of a new view: no inset or background, undo and pictures allowed.
void configureEditor(RBTextArea::TextEditor& editor)
{
    editor.setTextContainerInset(QSizeF(0, 0));
    editor.setDrawsBackground(false);
    editor.setAllowsUndo(true);
    editor.setImportsGraphics(true);
}

// Rotations at which the editor of a stand-alone box is turned with it.
bool isQuarterTurn(double degrees)
{
    // For example, -90 gives -1, which equals its rounded value and is accepted, while 45 gives
    // 0.5 and is not. Zero is left out because an upright editor needs no turning.
    const double turns = degrees / 90;
    return degrees != 0 && std::abs(degrees) <= 270 && turns == std::round(turns);
}

// Only the presence of a key counts, so a field whose IncludeZeros is false still has format
// options.
bool hasFormatOptions(const QVariantMap& field)
{
    static const QStringList keys { QStringLiteral("RBIdentityFieldIndex"), QStringLiteral("IncludeZeros"),
        QStringLiteral("RBDateFormatIndex"), QStringLiteral("RBTimeFormatIndex"),
        QStringLiteral("RBPhoneFormatIndex") };
    for (const QString& key : keys) {
        if (field.contains(key))
            return true;
    }
    return false;
}

} // namespace

// ---- Editors ----

void RBTextArea::setEditingHost(EditingHost* host)
{
    // The whole state is replaced, so a shared editor made by the previous host is forgotten and
    // the next stand-alone edit asks the new host for one.
    editing() = EditingState { host, nullptr, false };
}

RBTextArea::EditingHost* RBTextArea::editingHost()
{
    return editing().host;
}

RBTextArea::TextEditor* RBTextArea::sharedTextEditor()
{
    return editing().sharedEditor;
}

bool RBTextArea::sharedTextEditorInUse()
{
    return editing().sharedEditorInUse;
}

// A host must be set before this is called; startEditingWithEvent checks that first. The frame is
// provisional, and the layout manager has no text yet: setupEditor supplies the box's frame and
// ties the layout to the contents.
RBTextArea::TextEditor* RBTextArea::makeTextAreaEditor()
{
    auto layoutManager = std::make_shared<LayoutManager>();
    auto container = std::make_shared<TextContainer>(QSizeF(LargeLength, LargeLength));
    layoutManager->addTextContainer(container);
    TextEditor* editor = editing().host->makeTextEditor(QRectF(0, 0, 100, 100), container);
    if (!editor)
        return nullptr;
    editor->setAutoresizingMask(FixedMarginsMask);
    configureEditor(*editor);
    return editor;
}

// Unlike makeTextAreaEditor this builds no layout manager, because the container comes from the
// flow. The editor is not returned; startEditingWithEvent finds it again through the host by its
// container.
void RBTextArea::makeMultitextEditor(const std::shared_ptr<TextContainer>& container, RBGraphicView* view)
{
    EditingHost* host = editing().host;
    if (!host || !container)
        return;
    TextEditor* editor = host->makeTextEditor(QRectF(0, 0, 100, 100), container);
    if (!editor)
        return;
    configureEditor(*editor);
    setupEditor(editor, view);
}

// ---- Start and end ----

void RBTextArea::startEditingWithEvent(const QMouseEvent* event, RBGraphicView* view, bool selectContents)
{
    EditingState& state = editing();
    if (!state.host)
        return;
    TextEditor* editor = nullptr;
    if (!isInTextFlow()) {
        // A second box opened while the shared editor is lent out gets an editor of its own, which
        // endEditingInView later hands back to the host to free.
        if (state.sharedEditorInUse) {
            editor = makeTextAreaEditor();
        } else {
            if (!state.sharedEditor)
                state.sharedEditor = makeTextAreaEditor();
            editor = state.sharedEditor;
            // The flag follows the result, so a failed attempt does not leave the shared editor
            // marked as lent and the next start tries again.
            state.sharedEditorInUse = editor != nullptr;
        }
        if (!editor)
            return;
        setupEditor(editor, view);
    } else {
        // The design editor placed the flow's view when it made the container.
        const std::shared_ptr<TextContainer> container = flowTextContainer();
        if (!container || !state.host->textEditorForContainer(container.get()))
            return;
        post(RBStartEditingMultitextNotification, this);
        // The lookup is repeated after the notification, so the editor used is the host's answer
        // at this point and not the one tested above.
        editor = state.host->textEditorForContainer(container.get());
    }
    _textEditor = editor;

    const std::shared_ptr<TextStorage> text = contents();
    const QVariant font = state.host->selectedFont();
    // The selected font goes only to an empty box; text that is already there keeps its own fonts.
    if (font.isValid() && (!text || text->length() == 0))
        editor->setFont(font);

    didChange();
    // The editor takes the keyboard before it gets the click that opened the box. A start without
    // a mouse event skips the click.
    state.host->makeFirstResponder(view, editor);
    if (event)
        editor->mouseDown(event);
    post(RBStartEditingText, this);
    // This comes after the click, which would otherwise replace the selection with its own.
    if (selectContents)
        editor->setSelectedRange(Range { 0, text ? text->length() : 0 });
}

void RBTextArea::setupEditor(TextEditor* editor, RBGraphicView* view)
{
    EditingHost* host = editing().host;
    if (!editor || !host)
        return;
    const QRectF box = bounds();
    const double rotation = this->rotation() + groupRotation();
    const bool standAlone = !isInTextFlow();

    TextContainer* container = editor->textContainer();
    if (container) {
        // The container sizes are set by hand below. If the container followed the view, the large
        // lengths that leave room for typing would be lost.
        container->setWidthTracksTextView(false);
        container->setHeightTracksTextView(false);
    }
    if (standAlone) {
        // A box just clicked into existence grows with the typing.
        const bool fixedWidth = box.width() > 1 + minSize().width();
        if (container)
            container->setContainerSize(QSizeF(fixedWidth ? box.width() : LargeLength, LargeLength));
        editor->setHorizontallyResizable(!fixedWidth);
    } else if (container) {
        // A flow's container gets exactly the box, in keeping with the editor below not being
        // resizable downwards.
        container->setContainerSize(box.size());
    }
    editor->setMinSize(minSize());
    editor->setMaxSize(maxSize());
    editor->setVerticallyResizable(standAlone);
    editor->setFrame(box);

    if (standAlone) {
        // The contents must exist before the layout manager can be attached, so a box without text
        // gets an empty one.
        if (!contents())
            setContents(QString());
        LayoutManager* layoutManager = editor->layoutManager();
        if (const std::shared_ptr<TextStorage> text = contents(); text && layoutManager)
            text->addLayoutManager(layoutManager->shared_from_this());
    }
    host->addSubview(view, editor);
    // endEditingInView relies on this entry: it takes the editor down only when the view still
    // names this area as the one being edited.
    host->setEditingGraphic(view, this, editor);
    if (standAlone)
        editor->setSelectedRange(Range { 0, 0 });
    // The delegate is set after the text and the selection, so those steps do not call back into
    // this area.
    editor->setDelegate(this);

    if (standAlone && isQuarterTurn(rotation)) {
        // Other angles are edited upright. endEditingInView takes back both the moved origin and
        // the rotation.
        editor->setFrameOrigin(rotatedPoint(box.topLeft(), false));
        editor->setFrameRotation(rotation);
    }
}

void RBTextArea::endEditingInView(RBGraphicView* view)
{
    EditingState& state = editing();
    if (state.host && state.host->editingGraphic(view) == this) {
        if (!isInTextFlow()) {
            // Observers are told before the editor is taken down, while the view still names this
            // area and its editor.
            post(RBEndEditingTextNotification, this);
            if (TextEditor* editor = state.host->editorView(view)) {
                // The shared editor goes on to the next box, and setupEditor sets a rotation only
                // for quarter turns and never clears one, so it has to be upright again here.
                if (editor->frameRotation() != 0) {
                    editor->setFrameOrigin(bounds().topLeft());
                    editor->setFrameRotation(0);
                }
                editor->setDelegate(nullptr);
                editor->removeFromSuperview();
                const std::shared_ptr<TextStorage> text = contents();
                // Without this the editor's layout would stay tied to this text when the shared
                // editor is given to another box.
                if (text && editor->layoutManager())
                    text->removeLayoutManager(editor->layoutManager());
                if (editor == state.sharedEditor)
                    state.sharedEditorInUse = false;
                else
                    state.host->freeTextEditor(editor);
            }
        } else {
            // A flow's editor stays in the view with its delegate; only the record of what is
            // being edited is cleared.
            post(RBEndEditingMultitextNotification, this);
        }
        state.host->setEditingGraphic(view, nullptr, nullptr);
    }
    _textEditor = nullptr;
    // Typing may have added, removed or moved merge fields, so the remembered areas no longer
    // hold.
    resetFieldRolloverArray();
}

// ---- The editor's delegate ----

bool RBTextArea::shouldChangeTextInRange(TextEditor&, Range, const std::optional<QString>&)
{
    // The first change turns a regular-text placeholder into ordinary text, after which
    // shouldChangeSelection stops widening selections. Other placeholder types keep their mark.
    if (placeholderTypeString() == RegularTextPlaceholderType)
        setIsPlaceholder(false);
    return true;
}

Range RBTextArea::shouldChangeSelection(TextEditor&, Range, Range newRange)
{
    // While the placeholder stands, every selection becomes the whole text, so that typing
    // replaces all of it.
    if (isPlaceholder() && placeholderTypeString() == RegularTextPlaceholderType) {
        const std::shared_ptr<TextStorage> text = contents();
        return Range { 0, text ? text->length() : 0 };
    }
    return newRange;
}

void RBTextArea::textDidChange(TextEditor& editor)
{
    if (multitextContainerIndex() != -1)
        return;
    QRectF box = bounds();
    const double width = box.width();
    const double height = box.height();
    const bool growsSideways = editor.isHorizontallyResizable();
    // A box that grows sideways is measured at a practically endless width, so its lines do not
    // wrap; others are measured at their present width.
    const QSizeF needed = requiredSize(growsSideways ? LargeLength : width);
    // The box only grows here. A sideways box of 40 by 12 that needs 55 by 12 becomes 55 by 12; a
    // fixed one of 60 by 12 that needs 58 by 24 becomes 60 by 24.
    if (needed.width() > width) {
        box.setHeight(std::max(height, needed.height()));
        box.setWidth(growsSideways ? needed.width() : width);
    } else if (needed.height() > height) {
        box.setHeight(needed.height());
    } else {
        return;
    }
    setBounds(box);
    if (EditingHost* host = editing().host)
        host->centerWindowUnderSelectedGraphics();
}

// ---- Merge-field hover areas ----

std::optional<QVariantList> RBTextArea::fieldRolloverArray()
{
    // A separate flag marks the result as known, because an empty list is a valid answer for text
    // without such fields. A missing text is not remembered.
    if (_hasFieldRolloverArray)
        return _fieldRolloverArray;
    const std::shared_ptr<TextStorage> text = contents();
    if (!text)
        return std::nullopt;
    const Range whole { 0, text->length() };
    const QList<Range> fields = fieldsOverlappingRange(whole);
    QVariantList records;
    records.reserve(fields.size());

    if (!fields.isEmpty()) {
        std::shared_ptr<LayoutManager> layoutManager;
        std::shared_ptr<TextContainer> flowContainer;
        TextContainer* container = nullptr;
        const bool standAlone = !isInTextFlow();
        // A stand-alone box borrows the shared layout manager to measure its text, with a height
        // that cuts nothing off; a flow already has a layout of its own.
        if (standAlone) {
            container = &sharedTextContainer();
            container->setContainerSize(QSizeF(bounds().width(), std::numeric_limits<float>::max()));
            layoutManager = sharedTextLayoutManager().shared_from_this();
            text->addLayoutManager(layoutManager);
        } else {
            layoutManager = flowLayoutManager();
            flowContainer = flowTextContainer();
            container = flowContainer.get();
        }
        if (layoutManager && container) {
            for (const Range& range : fields) {
                const QVariantMap field
                    = text->attributeAtIndex(ABSFieldAttributeName, range.location).toMap();
                if (!hasFormatOptions(field))
                    continue;
                QVariantList rects;
                // A field broken across lines yields a rectangle for each part, hence a list.
                for (const QRectF& rect : layoutManager->rectArrayForCharacterRange(range, whole, container))
                    rects.append(platform::stringFromRect(rect));
                records.append(QVariantMap { { QStringLiteral("RBRolloverRectArray"), rects },
                    { QStringLiteral("RBFieldRange"), platform::stringFromRange(range) },
                    { QStringLiteral("RBFieldDictionary"), field } });
            }
        }
        // The borrowed layout manager must be detached again, or it would stay tied to this text
        // when the next box is measured.
        if (standAlone)
            text->removeLayoutManager(layoutManager.get());
    }
    _fieldRolloverArray = records;
    _hasFieldRolloverArray = true;
    return records;
}

void RBTextArea::resetFieldRolloverArray()
{
    _fieldRolloverArray.clear();
    _hasFieldRolloverArray = false;
}
