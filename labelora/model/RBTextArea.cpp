// RBTextArea: fields, copying, setters, per-contact records, merge fields and measuring.
#include "labelora/model/RBTextArea.h"

#include "labelora/model/RBGraphicOwner.h"

#include "platform/appkit/Document.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UndoManager.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <limits>

using platform::AttributedString;
using platform::ColorRef;
using platform::LayoutManager;
using platform::Range;
using platform::TextContainer;
using platform::TextStorage;

const QString RBMultitextBoundsChangeNotification = QStringLiteral("RBMultitextBoundsChangeNotification");
const QString EditedTextSaved = QStringLiteral("EditedTextSaved");
// A run of text with a valid value under this attribute counts as one merge field in
// containsFields and fieldsOverlappingRange.
const QString ABSFieldAttributeName = QStringLiteral("ABSFieldAttributeName");

namespace {

// These strings are the keys inside the per-contact records. Lists can also be handed in from
// outside through the array setters, so a changed key would no longer match the records they
// already hold.
QString editedTextKey()
{
    return QStringLiteral("EditedText");
}
QString contactKey()
{
    return QStringLiteral("EditedTextContactUID");
}
QString labelIndexKey()
{
    return QStringLiteral("EditedTextLabelIndex");
}
QString addressIndexKey()
{
    return QStringLiteral("AddressIndex");
}

// Attaches the shared layout manager to a text for the life of a scope.
class SharedAttachment {
public:
    explicit SharedAttachment(TextStorage& text)
        : _text(text)
    {
        // shared_from_this needs the manager to be owned by a shared pointer, which the static in
        // sharedTextLayoutManager provides.
        _manager = RBTextArea::sharedTextLayoutManager().shared_from_this();
        _text.addLayoutManager(_manager);
    }
    // Detaching here covers early returns too, so the shared manager does not stay on a text after
    // it was measured. The text is held by reference and must outlive this object.
    ~SharedAttachment() { _text.removeLayoutManager(_manager.get()); }
    SharedAttachment(const SharedAttachment&) = delete;
    SharedAttachment& operator=(const SharedAttachment&) = delete;

private:
    TextStorage& _text;
    std::shared_ptr<LayoutManager> _manager;
};

// A layout manager laying out in the foreground into one container of its own.
std::shared_ptr<LayoutManager> makeBoxLayoutManager()
{
    auto lm = std::make_shared<LayoutManager>();
    lm->setBackgroundLayoutEnabled(false);
    // The size is a placeholder, large enough that text hardly wraps. The measuring methods set
    // the real size before they ask for a layout.
    auto container = std::make_shared<TextContainer>(QSizeF(1000000, 1000000));
    container->setWidthTracksTextView(false);
    container->setHeightTracksTextView(false);
    lm->addTextContainer(container);
    return lm;
}

} // namespace

// ---- Life cycle ----

RBTextArea::RBTextArea()
{
    // A text box starts without a border. RBShape declares no constructor of its own, so it starts
    // from these settings as well.
    setDrawsStroke(false);
    _backgroundColor = platform::Color::whiteColor();
}

RBTextArea::~RBTextArea()
{
    // The observer calls back into this object, and the storage can outlive it because contents()
    // hands out shared pointers. The own layout manager is taken off the storage for the same
    // reason.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (_ownLayout && _contents)
        _contents->removeLayoutManager(_ownLayout.get());
}

std::shared_ptr<RBGraphic> RBTextArea::newInstance() const
{
    return std::make_shared<RBTextArea>();
}

std::shared_ptr<RBGraphic> RBTextArea::copy() const
{
    const std::shared_ptr<RBGraphic> g = RBGraphic::copy();
    // The cast is unchecked: RBGraphic::copy has to return an RBTextArea or a subclass of it.
    auto* t = static_cast<RBTextArea*>(g.get());
    const UnannouncedChanges unannounced(*t);
    // The copy gets a storage of its own with the same text. A missing storage stays missing,
    // because for a shape even an empty one makes isShapeWithText true.
    if (_contents)
        t->setContents(AttributedString(*_contents));
    t->setTextResizeMask(_textResizeMask);
    t->setBackgroundColor(_backgroundColor);
    t->setDrawsBackgroundColor(_drawsBackgroundColor);
    t->setTextBlockHorizontalAlignment(_horizontalAlignment);
    t->setTextBlockVerticalAlignment(_verticalAlignment);
    t->setPostnetBarcodeWidth(_postnetBarcodeWidth);
    t->setTextBoxType(_textBoxType);
    t->setLabelIndexForNewTextEditor(_labelIndexForNewTextEditor);
    // The record lists are passed on as shared pointers, so the copy and the original use the same
    // list, and a record added or changed through one shows in the other.
    t->setEditedTextArray(_editedTextArray);
    t->setTextIsLocked(_textIsLocked);
    t->setAddressIndexArray(_addressIndexArray);
    t->setDrawAddressPopup(_drawAddressPopup);
    t->setIsCurved(_isCurved);
    t->setIsSpiral(_isSpiral);
    t->setDrawsOnInsideOfCurve(_drawsOnInsideOfCurve);
    t->setCurveStartingAngle(_curveStartingAngle);
    t->setSpiralRate(_spiralRate);
    return g;
}

// ---- Text ----

std::shared_ptr<TextStorage> RBTextArea::contents() const
{
    // A negative index means the area holds its own text. From 0 up it shows part of the
    // document's linked text, and the result is null when there is no document.
    if (_multitextContainerIndex < 0)
        return _contents;
    return document() ? document()->multitextStorage() : nullptr;
}

void RBTextArea::ensureStorage()
{
    if (_contents)
        return;
    _contents = std::make_shared<TextStorage>();
    // Edits made directly in the storage reach didChange this way, without going through
    // setContents. The observer is bound to this one storage object, so code that replaced
    // _contents would have to register again.
    platform::NotificationCenter::defaultCenter().addObserver(this,
        platform::TextStorageDidProcessEditingNotification, _contents.get(),
        [this](const platform::Notification&) { contentsChanged(); });
}

// Makes the storage on first use and registers the undo of the coming change.
void RBTextArea::prepareContentsChange()
{
    if (!_contents) {
        ensureStorage();
        // Undoing the first change empties the text but leaves the storage in place.
        registerTextUndo([](RBTextArea& a) { a.setContents(AttributedString()); });
    } else if (registersUndo()) {
        // The old text is copied before the caller replaces it, so this method has to run first.
        // The copy is skipped when no undo is registered.
        registerTextUndo([old = AttributedString(*_contents)](RBTextArea& a) { a.setContents(old); });
    }
}

void RBTextArea::setContents(const AttributedString& text)
{
    // Replacing the storage with itself would change nothing and still add an undo step.
    if (_contents && &text == static_cast<const AttributedString*>(_contents.get()))
        return;
    const AttributedString newText = text; // the text may be part of the storage
    prepareContentsChange();
    _contents->replaceCharactersInRange(Range { 0, _contents->length() }, newText);
    didChange();
}

void RBTextArea::setContents(const QString& text)
{
    prepareContentsChange();
    _contents->replaceCharactersInRange(Range { 0, _contents->length() }, text);
    didChange();
}

void RBTextArea::contentsChanged()
{
    didChange();
}

void RBTextArea::setGraphicAlpha(double alpha)
{
    registerTextUndo([old = graphicAlpha()](RBTextArea& a) { a.setGraphicAlpha(old); });
    // The base stores the alpha; its own undo entry would undo only half of ours.
    platform::UndoManager* undo = undoManager();
    // The entry above has to be registered before registration is switched off. The disable and
    // enable calls must stay paired.
    if (undo)
        undo->disableUndoRegistration();
    RBGraphic::setGraphicAlpha(alpha);
    if (undo)
        undo->enableUndoRegistration();
    if (const std::shared_ptr<TextStorage> text = contents(); text && text->length() > 0) {
        struct Run {
            Range range;
            ColorRef color;
        };
        // The runs are collected first, so the attributes do not change while they are being
        // enumerated.
        std::vector<Run> runs;
        text->enumerateAttribute(platform::ForegroundColorAttributeName, Range { 0, text->length() },
            [&runs](const QVariant& value, Range range, bool*) {
                runs.push_back({ range, value.value<ColorRef>() });
            });
        text->beginEditing();
        for (const Run& run : runs) {
            // Text without a colour counts as black. The red, green and blue parts are kept and
            // the alpha is replaced: opaque red set to 0.5 becomes half-transparent red. Runs that
            // had different alphas end up with the same one.
            const QColor base = run.color ? run.color->toQColor() : QColor(Qt::black);
            const ColorRef color
                = platform::Color::colorWithCalibratedRed(base.redF(), base.greenF(), base.blueF(), alpha);
            text->addAttribute(platform::ForegroundColorAttributeName, QVariant::fromValue(color), run.range);
        }
        text->endEditing();
    }
    didChange();
}

void RBTextArea::scaleOtherSettingsByFactor(double factor)
{
    // In a linked flow this is the document's whole text, so the scaling reaches beyond the part
    // shown in this area.
    const std::shared_ptr<TextStorage> text = contents();
    if (!text)
        return;
    text->beginEditing();
    adjustFontSizeInString(text.get(), factor);
    adjustKerningInString(text.get(), factor, true);
    text->endEditing();
}

// ---- Geometry ----

void RBTextArea::setBounds(const QRectF& bounds)
{
    QRectF b = bounds;
    // A size below the minimum is raised with the top-left corner kept: with a minimum width of
    // 20, a width of 5 becomes 20 and the box grows to the right.
    b.setWidth(std::max(b.width(), minSize().width()));
    b.setHeight(std::max(b.height(), minSize().height()));
    RBGraphic::setBounds(b);
    // Posted after the base has stored the bounds, so observers read the new ones.
    if (isInTextFlow())
        platform::NotificationCenter::defaultCenter().postNotification(
            RBMultitextBoundsChangeNotification, this);
    // The list and its flag are reset together. Clearing the list alone would leave an empty list
    // marked as present.
    _fieldRolloverArray.clear();
    _hasFieldRolloverArray = false;
}

void RBTextArea::setZoomFactor(double zoom)
{
    RBGraphic::setZoomFactor(zoom);
    _fieldRolloverArray.clear();
    _hasFieldRolloverArray = false;
}

LayoutManager& RBTextArea::sharedTextLayoutManager()
{
    // Made on the first call and kept until the program ends. All text areas share its one
    // container, whose size is whatever the last measurement left, so a caller has to set the size
    // before using it.
    static const std::shared_ptr<LayoutManager> manager = makeBoxLayoutManager();
    return *manager;
}

std::shared_ptr<LayoutManager> RBTextArea::ownLayoutManager() const
{
    if (!_ownLayout)
        _ownLayout = makeBoxLayoutManager();
    // Attaches the manager once a storage exists. A call before that returns a manager without
    // text, and a later call makes up for it.
    if (_contents && _ownLayout->textStorage() != _contents.get())
        _contents->addLayoutManager(_ownLayout);
    return _ownLayout;
}

TextContainer& RBTextArea::sharedTextContainer()
{
    return *sharedTextLayoutManager().textContainers().front();
}

QSizeF RBTextArea::requiredSize(double maxWidth) const
{
    const std::shared_ptr<TextStorage> text = contents();
    if (!text || text->length() == 0)
        return minSize();
    TextContainer& container = sharedTextContainer();
    // The width is limited by the smaller of maxSize and maxWidth, so longer lines wrap there and
    // add height.
    container.setContainerSize(QSizeF(std::min(maxSize().width(), maxWidth), maxSize().height()));
    SharedAttachment attach(*text);
    LayoutManager& lm = sharedTextLayoutManager();
    // Called for its side effect: asking for the glyph range makes the manager lay out the
    // container, and the used rectangle read next depends on that layout.
    lm.glyphRangeForTextContainer(&container);
    const QRectF used = lm.usedRectForTextContainer(&container);
    // The width gets one spare point: used text of 80 by 14 needs 81 by 14, unless the minimum
    // size is larger.
    return { std::max(minSize().width(), used.width() + 1), std::max(minSize().height(), used.height()) };
}

void RBTextArea::makeNaturalSize()
{
    // Text in a linked flow is spread over several containers, so the area beeps and keeps its
    // size.
    if (isInTextFlow()) {
        platform::beep();
        return;
    }
    const QSizeF size = requiredSize(1000000);
    setBounds(QRectF(bounds().topLeft(), size));
}

double RBTextArea::textHeight() const
{
    const std::shared_ptr<TextStorage> text = contents();
    if (!text || text->length() == 0)
        return 0;
    if (isInTextFlow()) {
        // Measures just the part of the linked text that falls into this area's container. Without
        // a container, or with one not yet attached to a manager, the height is 0.
        const std::shared_ptr<TextContainer> container = flowTextContainer();
        if (!container || !container->layoutManager())
            return 0;
        LayoutManager& lm = *container->layoutManager();
        lm.glyphRangeForTextContainer(container.get());
        return lm.usedRectForTextContainer(container.get()).height();
    }
    TextContainer& container = sharedTextContainer();
    // The box's width with practically unlimited height, so the result can exceed the height of
    // the box.
    container.setContainerSize(QSizeF(bounds().width(), std::numeric_limits<float>::max()));
    SharedAttachment attach(*text);
    LayoutManager& lm = sharedTextLayoutManager();
    // Drops the glyphs of the whole text so that the layout is made afresh at this width.
    lm.invalidateGlyphsForCharacterRange(Range { 0, text->length() }, 0);
    lm.glyphRangeForTextContainer(&container);
    return lm.usedRectForTextContainer(&container).height();
}

qint64 RBTextArea::lengthFittingBox() const
{
    const std::shared_ptr<TextStorage> text = contents();
    if (!text || text->length() == 0)
        return 0;
    // The lines the box's height holds, as the layout of a container of the box's size keeps them.
    if (!isInTextFlow() && text == _contents) {
        // The box's own layout manager: the paragraphs it shapes here serve the drawing that follows.
        const std::shared_ptr<LayoutManager> lm = ownLayoutManager();
        TextContainer& container = *lm->textContainers().front();
        // The same container serves drawing, so its size is put back once the characters are
        // counted.
        const QSizeF drawingSize = container.containerSize();
        container.setContainerSize(bounds().size());
        const Range characters = lm->characterRangeForGlyphRange(lm->glyphRangeForTextContainer(&container));
        container.setContainerSize(drawingSize);
        // The end of the laid-out range is the number of characters that fit: location 0 and
        // length 120 in a text of 300 give 120. The minimum keeps the result within the text.
        return std::min<qint64>(text->length(), characters.location + characters.length);
    }
    TextContainer& container = sharedTextContainer();
    // Linked text is measured with the shared manager from its first character, as if the whole
    // text were poured into a box of this size.
    container.setContainerSize(bounds().size());
    SharedAttachment attach(*text);
    LayoutManager& lm = sharedTextLayoutManager();
    lm.invalidateGlyphsForCharacterRange(Range { 0, text->length() }, 0);
    const Range characters = lm.characterRangeForGlyphRange(lm.glyphRangeForTextContainer(&container));
    return std::min<qint64>(text->length(), characters.location + characters.length);
}

qint64 RBTextArea::textAlignment() const
{
    const std::shared_ptr<TextStorage> text = contents();
    if (!text || text->length() == 0)
        return 0;
    qint64 candidate = 0;
    // The flag is needed because 0 is a real alignment and cannot stand for no run seen yet.
    bool first = true;
    bool mixed = false;
    text->enumerateAttribute(platform::ParagraphStyleAttributeName, Range { 0, text->length() },
        [&](const QVariant& value, Range, bool* stop) {
            // A run without a paragraph style counts as 0. Natural alignment becomes 1 for
            // right-to-left text and 0 otherwise, so a natural run and a fixed run can still
            // agree.
            qint64 alignment = 0;
            if (value.canConvert<platform::ParagraphStyle>() && value.isValid()) {
                const auto style = value.value<platform::ParagraphStyle>();
                if (style.alignment() == platform::TextAlignment::Natural)
                    alignment
                        = style.baseWritingDirection() == platform::WritingDirection::RightToLeft ? 1 : 0;
                else
                    alignment = static_cast<qint64>(style.alignment());
            }
            if (first) {
                candidate = alignment;
                first = false;
            } else if (alignment != candidate) {
                mixed = true;
                *stop = true;
            }
        });
    // Runs with 0, 0 and 2 stop the search at the third one and give -2, the mark for mixed
    // alignment.
    return mixed ? -2 : candidate;
}

QSizeF RBTextArea::blockAlignmentDelta() const
{
    // With both alignments at 0 the stored offset is ignored, whatever value it still holds.
    if (_horizontalAlignment == 0 && _verticalAlignment == 0)
        return { 0, 0 };
    return _blockAlignmentDelta;
}

std::optional<platform::BezierPath> RBTextArea::shapeBezierPath() const
{
    // A stroke is centred on its path, so half its width is taken off on each side to keep it
    // within the bounds: a width of 4 insets by 2. Unlike RBShape, this does not ask whether the
    // stroke is drawn.
    const double inset = strokeLineWidth() / 2;
    platform::BezierPath path
        = platform::BezierPath::bezierPathWithRect(bounds().adjusted(inset, inset, -inset, -inset));
    path.setLineWidth(strokeLineWidth());
    if (lineDashCount() != 0)
        applyLineDashForDrawing(path);
    return path;
}

QRectF RBTextArea::shadowDrawingBoundsWithHandles(bool withHandles) const
{
    QRectF r = RBGraphic::shadowDrawingBoundsWithHandles(withHandles);
    // The address tab sits above the box. Moving the top edge up by the tab's height leaves the
    // bottom where it was and makes the rectangle taller.
    if (withHandles && (_textBoxType == ReturnAddressBox || _textBoxType == DeliveryAddressBox))
        r.setTop(r.top() - textTabBounds().height());
    return r;
}

// ---- Settings ----

void RBTextArea::setBackgroundColor(const ColorRef& color)
{
    // Setting the value already in use ends here, without an undo step or a change notice.
    if (color == _backgroundColor)
        return;
    registerTextUndo([old = _backgroundColor](RBTextArea& a) { a.setBackgroundColor(old); });
    _backgroundColor = color;
    didChange();
}

void RBTextArea::setDrawsBackgroundColor(bool draws)
{
    if (draws == _drawsBackgroundColor)
        return;
    registerTextUndo([old = _drawsBackgroundColor](RBTextArea& a) { a.setDrawsBackgroundColor(old); });
    _drawsBackgroundColor = draws;
    didChange();
}

void RBTextArea::setTextResizeMask(quint64 mask)
{
    if (mask == _textResizeMask)
        return;
    registerTextUndo([old = _textResizeMask](RBTextArea& a) { a.setTextResizeMask(old); });
    _textResizeMask = mask;
    didChange();
}

// The undo entry calls the same setter, which registers the reverse entry while undoing and so
// makes redo work. There is no test for an equal value: setting the same value again still adds an
// undo step.
#define RB_UNDOABLE_SETTER(method, type, field)                                                              \
    void RBTextArea::method(type value)                                                                      \
    {                                                                                                        \
        registerTextUndo([old = field](RBTextArea& a) { a.method(old); });                                   \
        field = value;                                                                                       \
        didChange();                                                                                         \
    }

RB_UNDOABLE_SETTER(setTextBlockHorizontalAlignment, qint64, _horizontalAlignment)
RB_UNDOABLE_SETTER(setTextBlockVerticalAlignment, qint64, _verticalAlignment)
RB_UNDOABLE_SETTER(setIsSpiral, bool, _isSpiral)
RB_UNDOABLE_SETTER(setDrawsOnInsideOfCurve, bool, _drawsOnInsideOfCurve)
RB_UNDOABLE_SETTER(setCurveStartingAngle, qint64, _curveStartingAngle)
RB_UNDOABLE_SETTER(setSpiralRate, double, _spiralRate)

#undef RB_UNDOABLE_SETTER

double RBTextArea::recipientTextHeight() const
{
    return _textBoxType == DeliveryAddressBox ? _recipientTextHeight : 0;
}

void RBTextArea::setTextBoxType(qint64 type)
{
    _textBoxType = type;
    // Cleared first, so types other than the two address boxes end up with an empty tab label. The
    // type is stored without an undo entry or a change notice.
    _addressTabStr.clear();
    if (type == ReturnAddressBox)
        _addressTabStr
            = platform::localizedString(QStringLiteral("Return Addr"), QStringLiteral("Miscellaneous"));
    else if (type == DeliveryAddressBox)
        _addressTabStr
            = platform::localizedString(QStringLiteral("Delivery Addr"), QStringLiteral("Miscellaneous"));
}

QVariantList& RBTextArea::shrinkMultipliers()
{
    if (!_shrinkMultipliers)
        _shrinkMultipliers = std::make_unique<QVariantList>();
    return *_shrinkMultipliers;
}

QVariantList& RBTextArea::expandMultipliers()
{
    if (!_expandMultipliers)
        _expandMultipliers = std::make_unique<QVariantList>();
    return *_expandMultipliers;
}

void RBTextArea::removeMultipliers()
{
    // The lists are emptied in place, so references handed out by shrinkMultipliers and
    // expandMultipliers stay valid.
    if (_shrinkMultipliers)
        _shrinkMultipliers->clear();
    if (_expandMultipliers)
        _expandMultipliers->clear();
}

// ---- Per-contact records ----

void RBTextArea::setEditedTextArray(const RecordArray& array)
{
    // Takes over the shared list itself, not a copy of its records, with no undo entry and no
    // change notice.
    _editedTextArray = array;
}

void RBTextArea::setAddressIndexArray(const RecordArray& array)
{
    _addressIndexArray = array;
}

void RBTextArea::setEditedText(const AttributedString* text, const QString& contactUID)
{
    qint64 arrayIndex = -1;
    QVariantMap userInfo;
    // A given text is appended as a new record without looking for an older one, and since lookups
    // return the first match, changes to an existing record go through updateEditedText. A null
    // text stores nothing and reports the record already there.
    if (text) {
        QVariantMap record { { editedTextKey(), QVariant::fromValue(*text) } };
        // The test is for a null string, so an empty but non-null UID still counts as a contact.
        if (!contactUID.isNull())
            record.insert(contactKey(), contactUID);
        else
            record.insert(labelIndexKey(), _labelIndexForNewTextEditor);
        if (!_editedTextArray) {
            _editedTextArray = std::make_shared<QVariantList>();
            _editedTextArray->reserve(1);
        }
        _editedTextArray->append(record);
        arrayIndex = _editedTextArray->size() - 1;
        userInfo = { { editedTextKey(), QVariant::fromValue(*text) },
            { QStringLiteral("EditedTextArrayIndex"), arrayIndex } };
    } else if (const std::optional<AttributedString> found
        = editedTextForLabelIndex(_labelIndexForNewTextEditor, contactUID, &arrayIndex)) {
        userInfo = { { editedTextKey(), QVariant::fromValue(*found) },
            { QStringLiteral("EditedTextArrayIndex"), arrayIndex } };
    }
    // Reset after the record or the lookup has used it, and before the notification, so observers
    // already see -1. The notification goes out even when nothing was found, with empty user info.
    _labelIndexForNewTextEditor = -1;
    platform::NotificationCenter::defaultCenter().postNotification(EditedTextSaved, this, userInfo);
}

std::optional<AttributedString> RBTextArea::editedTextForLabelIndex(
    qint64 labelIndex, const QString& contactUID, qint64* arrayIndex) const
{
    if (arrayIndex)
        *arrayIndex = -1;
    if (!_editedTextArray)
        return std::nullopt;
    for (qint64 i = 0; i < _editedTextArray->size(); ++i) {
        const QVariantMap record = _editedTextArray->at(i).toMap();
        // The contains tests matter because a missing label index would read as 0 and match the
        // first label, and a missing UID would read as a null string, which equals an empty one.
        const bool matches = !contactUID.isNull()
            ? record.value(contactKey()).toString() == contactUID && record.contains(contactKey())
            : record.contains(labelIndexKey()) && record.value(labelIndexKey()).toLongLong() == labelIndex;
        if (!matches)
            continue;
        if (arrayIndex)
            *arrayIndex = i;
        const QVariant value = record.value(editedTextKey());
        // A matching record without readable text gives an empty text, not nullopt, so the caller
        // can tell it from no record at all.
        return value.canConvert<AttributedString>() ? value.value<AttributedString>() : AttributedString();
    }
    return std::nullopt;
}

void RBTextArea::updateEditedText(const AttributedString& text, qint64 arrayIndex)
{
    if (!_editedTextArray || arrayIndex < 0 || arrayIndex >= _editedTextArray->size())
        return;
    // This is a copy of the stored map, so the changed record has to be written back into the
    // list.
    QVariantMap record = _editedTextArray->at(arrayIndex).toMap();
    // A record that had no text triggers a beep but still receives the new one.
    if (!record.contains(editedTextKey()))
        platform::beep();
    record.insert(editedTextKey(), QVariant::fromValue(text));
    (*_editedTextArray)[arrayIndex] = record;
}

void RBTextArea::setAddressIndex(qint64 addressIndex, const QString& contactUID)
{
    const QVariantMap record { { addressIndexKey(), addressIndex }, { contactKey(), contactUID } };
    if (!_addressIndexArray)
        _addressIndexArray = std::make_shared<QVariantList>();
    // Keeps one record per contact: an existing one is replaced at its place, so its position in
    // the list stays the same.
    for (QVariant& existing : *_addressIndexArray) {
        if (existing.toMap().value(contactKey()).toString() == contactUID) {
            existing = record;
            return;
        }
    }
    _addressIndexArray->append(record);
}

qint64 RBTextArea::addressIndexForContactUID(const QString& contactUID, qint64* arrayIndex) const
{
    // Set before any return, so -1 tells the caller that no record was found.
    if (arrayIndex)
        *arrayIndex = -1;
    if (!_addressIndexArray)
        return -1;
    for (qint64 i = 0; i < _addressIndexArray->size(); ++i) {
        const QVariantMap record = _addressIndexArray->at(i).toMap();
        if (record.value(contactKey()).toString() == contactUID) {
            if (arrayIndex)
                *arrayIndex = i;
            return record.value(addressIndexKey()).toLongLong();
        }
    }
    return -1;
}

// ---- Merge fields ----

bool RBTextArea::containsFields() const
{
    const std::shared_ptr<TextStorage> text = contents();
    if (!text || text->length() == 0)
        return false;
    bool found = false;
    text->enumerateAttribute(ABSFieldAttributeName, Range { 0, text->length() },
        [&found](const QVariant& value, Range, bool* stop) {
            if (value.isValid()) {
                found = true;
                *stop = true;
            }
        });
    return found;
}

QList<Range> RBTextArea::fieldsOverlappingRange(Range range) const
{
    QList<Range> fields;
    const std::shared_ptr<TextStorage> text = contents();
    // A caret behind the last character has its location equal to the length and belongs to no
    // field.
    if (!text || range.location < 0 || range.location >= text->length())
        return fields;
    // Walks the whole text instead of the given range, so a field that sticks out of the range is
    // returned at its full extent.
    text->enumerateAttribute(
        ABSFieldAttributeName, Range { 0, text->length() }, [&](const QVariant& value, Range run, bool*) {
            if (!value.isValid())
                return;
            // A selection has to share at least one character with the field. A caret has to be
            // strictly inside: for a field at location 5 with length 5, positions 6 to 9 match,
            // while 5 and 10 do not.
            const bool overlaps = range.length > 0
                ? intersectionRange(run, range).length > 0
                : run.location < range.location && range.location < maxRange(run);
            if (overlaps)
                fields.append(run);
        });
    return fields;
}

// ---- Linked flow ----

std::shared_ptr<LayoutManager> RBTextArea::flowLayoutManager() const
{
    return document() ? document()->multitextLayoutManager() : nullptr;
}

std::shared_ptr<TextContainer> RBTextArea::flowTextContainer() const
{
    const std::shared_ptr<LayoutManager> lm = flowLayoutManager();
    // An index beyond the containers made so far gives null, as happens when it was set without
    // creating a container.
    if (!lm || _multitextContainerIndex < 0
        || _multitextContainerIndex >= static_cast<qint64>(lm->textContainers().size()))
        return nullptr;
    return lm->textContainers()[static_cast<size_t>(_multitextContainerIndex)];
}

void RBTextArea::setMultitextContainerIndex(qint64 index, bool createContainer)
{
    setMultitextContainerIndex(index, createContainer, false, nullptr);
}

void RBTextArea::setMultitextContainerIndex(
    qint64 index, bool createContainer, bool createTextView, RBGraphicView* view)
{
    // Stored in all cases; from here on contents() chooses between the own and the linked text by
    // this index.
    _multitextContainerIndex = index;
    if (!createContainer)
        return;
    auto container = std::make_shared<TextContainer>(QSizeF(1000000, 1000000));
    container->setWidthTracksTextView(false);
    container->setHeightTracksTextView(false);
    if (createTextView)
        makeMultitextEditor(container, view);
    // The container goes to the end of the manager's list, so flowTextContainer finds it just when
    // the index equals the count before the call: with two containers present, the new one is
    // index 2. Without a document it is attached to no manager.
    if (const std::shared_ptr<LayoutManager> lm = flowLayoutManager())
        lm->addTextContainer(container);
}
