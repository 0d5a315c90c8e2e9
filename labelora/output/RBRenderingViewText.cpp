// The renderer: merging a record into the text of a text box, fitting the
// merged lines to the box, the fitting-factor cache of the preview, and the
// output pages of full-page designs (linked text adds and removes pages).
#include "labelora/output/RBRenderingView.h"

#include "labelora/model/RBDocument.h"
#include "labelora/model/RBGraphic.h"
#include "labelora/model/RBTextArea.h"
#include "labelora/output/RBContactServer.h"

#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextAttachment.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

using platform::AttributedString;
using platform::makeRange;
using platform::Range;

namespace {

// Key of the user default that processTextFields reads once per call; when it is on, an empty
// field takes its neighbouring space or its blank line along with it.
const QString AutoDeleteBlankLinesSetting = QStringLiteral("Auto Delete Blank Lines");
// The marker names are matched in two ways: processTextFields compares them with the text the
// server returns for a field, while hasRepeatBlock compares them with what propertyNameForFieldStr
// gives. Both have to yield these exact strings.
const QString LeftBracketProperty = QStringLiteral("kABSLeftBracketProperty");
const QString RightBracketProperty = QStringLiteral("kABSRightBracketProperty");
const QString RepeatStartProperty = QStringLiteral("kABSRepeatStartProperty");
const QString RepeatStopProperty = QStringLiteral("kABSRepeatStopProperty");
const QString TaskSymbolField = QStringLiteral("kRBTaskSymbolField");
const QString CalendarTitleField = QStringLiteral("kRBCalTitleField");

// Looks at single characters, so a carriage return plus line feed counts twice here;
// breakStringIntoLines pairs them itself.
bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029);
}

// QChar::isSpace is true for line breaks too, so code that must tell the two apart has to ask
// isLineBreak first.
bool isWhiteSpace(QChar c)
{
    return c.isSpace();
}

// The range to remove with a blank line: a following space, or the whole line an empty field leaves.
Range blankLineRange(const QString& text, qint64 start, qint64 end)
{
    const qint64 n = text.size();
    // Gives the index of the nearest line break at or before the starting point if only white
    // space lies between, and -1 if other text comes first or the string begins without a break.
    const auto scanBack = [&](qint64 from) -> qint64 {
        for (qint64 k = from; k >= 0; --k) {
            const QChar c = text[k];
            // Has to precede the white space test, which would accept the break and walk past it.
            if (isLineBreak(c))
                return k;
            if (!isWhiteSpace(c))
                return -1;
        }
        return -1;
    };
    if (end < n) {
        const QChar next = text[end];
        // In "A F B" with the field F at 2, the range covers F and the space after it, which
        // leaves "A B" instead of two spaces in a row.
        if (next == u' ')
            return makeRange(start, end + 1 - start);
        if (next == u'\r' || next == u'\n') {
            if (start <= 1)
                return makeRange(start, end + 1 - start);
            // The field is alone on its line when only white space separates it from the previous
            // break. In "ab\nF\ncd" the field starts at 3, the scan finds the break at 2, and the
            // range 3 to 5 takes "F\n", leaving "ab\ncd".
            const qint64 k = scanBack(start - 1);
            if (k >= 0)
                return makeRange(k + 1, end + 1 - (k + 1));
            // Other text stands before the field on its line, so the break stays; removing it
            // would join this line to the next.
            return makeRange(start, end - start);
        }
        return makeRange(start, end - start);
    }
    // Without a following break the preceding one is removed instead: "ab\nF" becomes "ab", not
    // "ab" with an empty last line. A field at index 0 makes the scan start at -1, which finds
    // nothing, so just the field goes.
    const qint64 k = scanBack(start - 1);
    if (k >= 0)
        return makeRange(k, end - k);
    return makeRange(start, end - start);
}

// The line without its terminator.
AttributedString withoutLineBreak(const AttributedString& line)
{
    AttributedString trimmed(line);
    qint64 end = trimmed.length();
    // Loops because a line can end in more than one break character, as with a carriage return
    // plus line feed.
    while (end > 0 && isLineBreak(trimmed.string()[end - 1]))
        --end;
    if (end < trimmed.length())
        trimmed.deleteCharactersInRange(makeRange(end, trimmed.length() - end));
    return trimmed;
}

// The natural width of a line: without its paragraph styles.
double measure(const AttributedString& line)
{
    AttributedString plain = withoutLineBreak(line);
    plain.removeAttribute(platform::ParagraphStyleAttributeName, makeRange(0, plain.length()));
    return RBTextArea::lineWidth(plain);
}

// The width of a line as the fitting loops see it: with its paragraph styles.
double styledMeasure(const AttributedString& line)
{
    // Can differ from measure() for the same line. fitLine chooses whether to fit by measure() and
    // passes this function to the loops that search for the factor.
    return RBTextArea::lineWidth(withoutLineBreak(line));
}

} // namespace

// ---- Design questions ----

bool RBRenderingView::hasLinkedText() const
{
    const RBDocument* document = serverDocument();
    const auto storage = document ? document->multitextStorage() : nullptr;
    // A missing document or storage counts as having no linked text, as does an empty storage.
    return storage && storage->length() > 0;
}

// Searches the design's pages in _origGraphics rather than _graphics, so pages that the flow adds
// or removes have no influence on the answer.
bool RBRenderingView::hasRepeatBlock() const
{
    for (const RBPage& page : _origGraphics) {
        for (const RBLayer& layer : page) {
            for (const RBGraphicRef& graphic : layer) {
                const auto* text = dynamic_cast<const RBTextArea*>(graphic.get());
                if (!text || !(text->isTextBox() || text->isShapeWithText()))
                    continue;
                const auto contents = text->contents();
                const Range found = findFieldWithName(RepeatStartProperty, contents.get());
                // findFieldWithName reports a miss as location 0 and length 0; a marker at the
                // very start of the text has location 0 too but a length above zero.
                if (found.location != 0 || found.length != 0)
                    return true;
            }
        }
    }
    return false;
}

// Stores the kind of design as well as returning it. cacheTextMultipliers reads the stored value
// without working it out again, so this has to run before it.
qint64 RBRenderingView::calculateSecondaryDocumentType()
{
    const bool linked = hasLinkedText();
    const bool repeat = hasRepeatBlock();
    _secondaryDocumentType = linked ? (repeat ? LinkedTextRepeatBlockPages : LinkedTextPages)
                                    : (repeat ? RepeatBlockPages : PlainPages);
    return _secondaryDocumentType;
}

// Walks the text by runs of the field attribute. The characters of such a run are the field's
// name, which the server turns into a property name for the comparison; the first match wins.
Range RBRenderingView::findFieldWithName(const QString& propertyName, const AttributedString* text) const
{
    RBContactServer* server = contactServer();
    if (!text || !server)
        return makeRange(0, 0);
    const qint64 length = text->length();
    qint64 position = 0;
    while (position < length) {
        Range run;
        const QVariant field = text->attributeAtIndexLongestEffectiveRange(
            ABSFieldAttributeName, position, &run, makeRange(0, length));
        // An empty run would leave the position where it is and the loop would not end.
        if (run.length <= 0)
            break;
        if (field.isValid()) {
            const QString name = text->string().mid(run.location, run.length);
            if (server->propertyNameForFieldStr(name) == propertyName)
                return run;
        }
        position = run.location + run.length;
    }
    return makeRange(0, 0);
}

// ---- Lines ----

QList<AttributedString> RBRenderingView::breakStringIntoLines(const AttributedString& text)
{
    // Each line keeps its own terminator, so joinLinesIntoString restores the exact text by plain
    // concatenation.
    QList<AttributedString> lines;
    const QString& string = text.string();
    const qint64 n = string.size();
    qint64 start = 0;
    for (qint64 i = 0; i < n; ++i) {
        if (!isLineBreak(string[i]))
            continue;
        qint64 end = i + 1;
        // A carriage return plus line feed ends one line, not two. In "a\r\nb" the break at 1
        // gives an end of 3, the first line is "a\r\n", and the scan goes on at "b".
        if (string[i] == u'\r' && end < n && string[end] == u'\n')
            ++end;
        lines.append(text.attributedSubstringFromRange(makeRange(start, end - start)));
        start = end;
        i = end - 1;
    }
    // Adds the rest after the last break. Empty text gives one empty line, so callers get at least
    // one; text that ends in a break gets no extra empty line.
    if (start < n || lines.isEmpty())
        lines.append(text.attributedSubstringFromRange(makeRange(start, n - start)));
    return lines;
}

AttributedString RBRenderingView::joinLinesIntoString(const QList<AttributedString>& lines)
{
    AttributedString joined;
    for (const AttributedString& line : lines)
        joined.appendAttributedString(line);
    return joined;
}

// ---- Merging ----

bool RBRenderingView::processTextFields(AttributedString* text, RBTextArea* textArea)
{
    // Merges the current record into the text in place and returns whether anything changed. The
    // loop goes from run to run of the field attribute; each branch must set the position to a
    // place that is valid after its own edit, because replacing or deleting a run shifts what
    // follows.
    RBContactServer* server = contactServer();
    if (!text || !server || _contactIndex == -1)
        return false;
    RBDocument* document = server->rbDocument();
    const bool autoDelete
        = platform::UserDefaults::standardUserDefaults().boolForKey(AutoDeleteBlankLinesSetting);
    // A text storage has layout attached, so its edits are grouped between beginEditing and
    // endEditing. The code in between must not return early, or the group would stay open.
    auto* storage = dynamic_cast<platform::TextStorage*>(text);
    if (storage)
        storage->beginEditing();

    bool result = false;
    // Both positions are -1 while no block or bracket is open. They index the text as edited so
    // far, not the original template.
    qint64 repeatStart = -1;
    qint64 bracketStart = -1;
    bool bracketFilled = false;
    platform::ColorRef pendingColor;
    bool activitySeen = false;
    const qint64 records = recordCount();

    // Returns the start of what was really removed. With auto delete on, this can lie before the
    // field, at the preceding line break, so callers continue from the returned value and not from
    // the run.
    const auto removeWithBlankLine = [&](Range range) {
        const Range removed = autoDelete
            ? blankLineRange(text->string(), range.location, range.location + range.length)
            : range;
        text->deleteCharactersInRange(removed);
        result = true;
        return removed.location;
    };

    qint64 position = 0;
    // Each identity rewrite may name another field; a cycle of them stops here.
    qint64 rewrites = 0;
    while (position < text->length()) {
        // Read afresh on each pass, since the previous pass may have lengthened or shortened the
        // text.
        const qint64 length = text->length();
        Range run;
        const QVariant attribute = text->attributeAtIndexLongestEffectiveRange(
            ABSFieldAttributeName, position, &run, makeRange(0, length));
        if (run.length <= 0)
            break;
        if (!attribute.isValid()) {
            position = run.location + run.length;
            continue;
        }
        // The visible text of the run is the field name itself; the attribute only marks it as a
        // field and carries its settings to the server calls.
        const QString name = text->string().mid(run.location, run.length);
        const QString lookup = name.compare(QLatin1String("Address(1-line)"), Qt::CaseInsensitive) == 0
            ? QStringLiteral("Address (1-line)")
            : name;
        bool isMyField = false;
        const QVariantMap field = server->fieldForFieldName(lookup, &isMyField);
        // A name the server does not know stays in the text as it is, attribute included.
        if (field.isEmpty()) {
            position = run.location + run.length;
            continue;
        }
        // The way the name is typed decides the case of the value: a field written CITY gives
        // upper case, city gives lower case, and City leaves the value alone.
        const bool upper = name == name.toUpper();
        const bool lower = !upper && name == name.toLower();
        // Fields flagged as isMyField are asked for with -1 in place of the record index.
        const qint64 contact = isMyField ? -1 : _contactIndex;
        const qint64 type = field.value(QStringLiteral("propertyType")).toLongLong();
        const QString propertyName = field.value(QStringLiteral("propertyName")).toString();
        const bool inRepeat = repeatStart >= 0;
        // Taken before the run is edited, because the replacements get these attributes back. The
        // field attribute is left out of them; otherwise the inserted text would be taken for a
        // field again.
        const QVariantMap runAttributes = text->attributesAtIndex(run.location);

        const auto emptyField = [&] {
            // Inside a repeat block an empty field must stay: the block is the template for each
            // record's copy, and another record may have a value.
            if (inRepeat) {
                position = run.location + run.length;
                return;
            }
            position = removeWithBlankLine(run);
        };

        // Identity fields name another field, merged next at the same place.
        if (type == 8) {
            const qint64 override = textArea ? textArea->addressIndexForContactUID(_contactUID, nullptr) : -1;
            std::optional<AttributedString> value
                = server->fieldStringForIdentityField(field, attribute, contact, override);
            // A missing value, an empty one, and the rewrite after the thousandth are treated
            // alike, as an empty field.
            if (!value || value->length() == 0 || ++rewrites > 1000) {
                emptyField();
                continue;
            }
            // Casing the inserted field name passes the case on: the next pass reads an all-upper
            // or all-lower name and cases the final value likewise. The rebuilt string keeps only
            // the attributes of the first character.
            if (upper || lower) {
                const QVariantMap first = value->attributesAtIndex(0);
                value
                    = AttributedString(upper ? value->string().toUpper() : value->string().toLower(), first);
            }
            QVariantMap added = runAttributes;
            // The run's own field attribute must not overwrite the one the new value may bring,
            // which describes the field to merge next.
            added.remove(ABSFieldAttributeName);
            value->addAttributes(added, makeRange(0, value->length()));
            text->replaceCharactersInRange(run, *value);
            result = true;
            // Stays at the start of the inserted text so that the next pass examines it as a field
            // in its own right.
            position = run.location;
            continue;
        }
        // A picture goes in as an attachment with the run's attributes; none removes the run.
        const auto insertPicture = [&](const platform::ImageRef& image, const QString& fileName) {
            AttributedString picture = platform::attributedStringWithAttachment(
                std::make_shared<platform::TextAttachment>(image, fileName));
            QVariantMap added = runAttributes;
            added.remove(ABSFieldAttributeName);
            picture.addAttributes(added, makeRange(0, picture.length()));
            text->replaceCharactersInRange(run, picture);
            // A picture counts as content, so the surrounding bracket keeps its text.
            bracketFilled = true;
            result = true;
            position = run.location;
        };
        if (type == 9) {
            if (const platform::ImageRef image = server->imageForField(field, contact)) {
                insertPicture(image, QStringLiteral("image.tif"));
            } else {
                // Removes the field name only; the blank line handling is not applied to missing
                // pictures.
                text->deleteCharactersInRange(run);
                result = true;
                position = run.location;
            }
            continue;
        }

        QString value;
        // Two signs of a missing value are used below: this flag and a null string. Both lead to
        // emptyField before the marker comparisons.
        bool hasValue = true;
        switch (type) {
        case 3:
            value = server->stringForDateField(field, attribute, contact);
            break;
        case 16:
            value = server->stringForMultiDateField(field, attribute, contact);
            break;
        case 13:
            value = server->stringForTimeField(field, attribute, contact);
            break;
        case 14:
            value = server->stringForPhoneField(field, attribute, contact);
            break;
        case 7:
            value = server->stringForCustomField(field, contact);
            break;
        case 10:
            // The total handed over is the number of records times the repeat count, so 20 records
            // repeated 3 times count to 60.
            value = server->stringForCounterField(field, attribute, _counter, records * repeatCount());
            break;
        case 11:
            value = server->stringForImportField(field, _contactIndex);
            break;
        case 15: {
            activitySeen = true;
            // While fitting factors are being recorded, a record for which the server has a header
            // string contributes no calendar values.
            if (_buildMultiplierArrays && server->headerStringForActivity(_contactIndex)) {
                hasValue = false;
                break;
            }
            value = server->stringForCalendarField(field, _contactIndex);
            if (!value.isNull()) {
                // Above 1 the title takes the activity's colour; the value 2 also colours the
                // whole text after the loop. The colour is only noted here and applied where the
                // value is inserted.
                if (document && document->calendarColorTextType() > 1 && propertyName == CalendarTitleField)
                    pendingColor = server->currentActivityColor();
            } else if (propertyName == TaskSymbolField) {
                if (const platform::ImageRef image = server->taskCheckoffImageForCurrentActivity()) {
                    insertPicture(image, QStringLiteral("image.pdf"));
                    continue;
                }
                // Without a check box its field goes with one following space.
                if (inRepeat) {
                    position = run.location + run.length;
                } else {
                    Range removed = run;
                    // The one space goes whatever the auto delete setting says: a field followed
                    // by " Call" leaves "Call" at the start of its place.
                    if (run.location + run.length < text->length()
                        && text->string()[run.location + run.length] == u' ')
                        removed.length += 1;
                    text->deleteCharactersInRange(removed);
                    result = true;
                    position = run.location;
                }
                continue;
            } else {
                hasValue = false;
            }
            break;
        }
        default:
            // The date type 3 has its own case above, so this serves the other types up to 6.
            // Unlisted types above that have no value.
            if (type <= 6)
                value = server->stringForStandardField(field, contact);
            else
                hasValue = false;
            break;
        }
        if (!hasValue || value.isNull()) {
            emptyField();
            continue;
        }

        // Markers.
        if (value == LeftBracketProperty && !inRepeat) {
            // Deleting the marker makes this the index of the first bracketed character. A second
            // left bracket before the closing one replaces the first, so brackets do not nest.
            bracketStart = run.location;
            bracketFilled = false;
            text->deleteCharactersInRange(run);
            result = true;
            position = run.location;
            continue;
        }
        if (value == RightBracketProperty && !inRepeat) {
            if (bracketFilled) {
                text->deleteCharactersInRange(run);
                result = true;
                position = run.location;
            } else {
                // No value was inserted since the left bracket, so its fixed text goes too. With
                // the bracket opened at 10 and a right marker of 3 characters at 16, the range
                // starts at 10 and is 9 long. A right marker without a left one removes just
                // itself.
                const Range range = bracketStart >= 0
                    ? makeRange(bracketStart, run.location + run.length - bracketStart)
                    : run;
                position = removeWithBlankLine(range);
            }
            bracketStart = -1;
            continue;
        }
        if (value == RepeatStartProperty && !inRepeat) {
            position = removeWithBlankLine(run);
            // Taken after the removal, which may have begun before the marker, so the block starts
            // exactly where the remaining text does.
            repeatStart = position;
            continue;
        }
        if (value == RepeatStopProperty) {
            if (!inRepeat) {
                position = removeWithBlankLine(run);
                continue;
            }
            const qint64 blockStart = repeatStart;
            // Covers the text between the two markers; the start marker is already gone and the
            // stop marker is handled separately below.
            const Range block = makeRange(blockStart, run.location - blockStart);
            const AttributedString source = text->attributedSubstringFromRange(block);
            // The loop below switches the current record for each copy, so index and UID are kept
            // and put back; otherwise fields after the block would be merged with the last record.
            const qint64 keptIndex = _contactIndex;
            const QString keptUID = _contactUID;
            AttributedString written;
            for (qint64 record = 0; record < records; ++record) {
                setContactIndex(record);
                AttributedString copy(source);
                // Merges one copy of the block for the record just set. The copy is a string of
                // its own, so the positions held by this call stay valid. With no records nothing
                // is written and the block disappears.
                processTextFields(&copy, textArea);
                written.appendAttributedString(copy);
            }
            _contactIndex = keptIndex;
            _contactUID = keptUID;
            text->replaceCharactersInRange(block, written);
            // The stop marker has moved with the replacement: a block starting at 10 that became
            // 90 characters puts it at 100, whatever its location was before.
            const Range stop = makeRange(blockStart + written.length(), run.length);
            position = removeWithBlankLine(stop);
            result = true;
            repeatStart = -1;
            continue;
        }
        // A field with a value is left unmerged until the stop marker is reached, where the copies
        // are merged record by record.
        if (inRepeat) {
            position = run.location + run.length;
            continue;
        }
        // An empty string is not null and so gets past the earlier check; it is treated as an
        // empty field all the same.
        if (value.isEmpty()) {
            emptyField();
            continue;
        }
        if (upper)
            value = value.toUpper();
        else if (lower)
            value = value.toLower();
        QVariantMap inserted = runAttributes;
        inserted.remove(ABSFieldAttributeName);
        if (pendingColor)
            inserted.insert(platform::ForegroundColorAttributeName, QVariant::fromValue(pendingColor));
        text->replaceCharactersInRange(run, AttributedString(value, inserted));
        // Continues behind the value, so merged data is not examined again.
        position = run.location + value.size();
        result = true;
        bracketFilled = true;
        // The colour serves one value; without the reset it would spread to the fields that
        // follow.
        pendingColor.reset();
    }
    if (activitySeen && document && document->calendarColorTextType() == 2) {
        if (const platform::ColorRef color = server->currentActivityColor())
            text->addAttribute(platform::ForegroundColorAttributeName, QVariant::fromValue(color),
                makeRange(0, text->length()));
    }
    if (storage)
        storage->endEditing();
    return result;
}

// ---- Fitting ----

void RBRenderingView::fitLine(AttributedString& line, RBTextArea& copy, quint64 mask,
    QList<double>* shrinkFactors, QList<double>* enlargeFactors, qsizetype* shrinkNext,
    qsizetype* enlargeNext, const QVariantList* storedShrink, const QVariantList* storedEnlarge)
{
    // Decides by the unstyled width. A line of no width is skipped; the negated comparison also
    // catches a width that is not a number.
    const double w = measure(line);
    if (!(w > 0))
        return;
    // Read anew for each line, because an earlier line may have widened the copy. Later lines are
    // then judged against the wider box.
    const QRectF box = copy.bounds();
    const double boxWidth = box.width();
    const bool replay = storedShrink != nullptr;
    // Ten units are kept free beside the line. Widening the box takes precedence over shrinking
    // the font. For a line of 200 in a box of 150 the growth is 60 and the new width 210; the left
    // edge moves by 60, or by 30 if the box may grow on both sides.
    if (w + 10 > boxWidth) {
        if (mask & RBTextArea::ResizeLeft) {
            const double growth = w + 10 - boxWidth;
            const double shift = (mask & RBTextArea::ResizeRight) ? growth / 2 : growth;
            copy.setBoundsNoOtherChanges(QRectF(box.x() - shift, box.y(), w + 10, box.height()));
        } else if (mask & RBTextArea::ResizeRight) {
            copy.setBoundsNoOtherChanges(QRectF(box.x(), box.y(), w + 10, box.height()));
        } else if (mask & RBTextArea::ShrinkFont) {
            // Stored factors are used up in the order they were recorded, one for each line that
            // arrives here. If they run out, the line keeps its size and nothing is measured.
            if (replay) {
                if (*shrinkNext < storedShrink->size())
                    RBTextArea::adjustFontSizeInString(&line, storedShrink->at((*shrinkNext)++).toDouble());
            } else {
                const double product = RBTextArea::shrinkLineToFit(&line, boxWidth, styledMeasure);
                if (shrinkFactors)
                    shrinkFactors->append(product);
            }
        }
    } else if (boxWidth > w + 15
        && ((mask & RBTextArea::EnlargeFont)
            || ((mask & RBTextArea::WidenSpacing) && line.string().trimmed().size() > 1))) {
        // Between 10 and 15 units of room nothing happens: a line of 100 shrinks in a box below
        // 110 and grows only in one above 115. A larger font is preferred to wider spacing when
        // both are allowed, and spacing needs at least two characters.
        const bool growFont = mask & RBTextArea::EnlargeFont;
        if (replay) {
            if (*enlargeNext < storedEnlarge->size()) {
                const double factor = storedEnlarge->at((*enlargeNext)++).toDouble();
                if (growFont)
                    RBTextArea::adjustFontSizeInString(&line, factor);
                else
                    RBTextArea::adjustKerningInString(&line, factor, false);
            }
        } else {
            const double product = RBTextArea::growLineToFill(&line, boxWidth, growFont, styledMeasure);
            if (enlargeFactors)
                enlargeFactors->append(product);
        }
    }
}

std::shared_ptr<RBTextArea> RBRenderingView::textObjectForDrawing(const std::shared_ptr<RBTextArea>& graphic)
{
    if (!graphic)
        return nullptr;
    // Boxes in the text flow are returned as they are, neither merged nor fitted here.
    if (graphic->isInTextFlow())
        return graphic;
    // Drawing sets contents and bounds on the copies; without this, such changes could be
    // registered as undoable edits.
    const platform::UndoRegistrationDisabler noUndo(undoManager());
    const quint64 mask = graphic->textResizeMask();

    QList<double> shrinkFactors;
    QList<double> enlargeFactors;
    const bool building = _buildMultiplierArrays;
    const QVariantList* storedShrink = nullptr;
    const QVariantList* storedEnlarge = nullptr;
    QVariantList shrinkEntry;
    QVariantList enlargeEntry;
    if (!building && _cachedTextAdjustments && _contactIndex >= 0
        && !graphic->shrinkMultipliers().isEmpty()) {
        const QVariantList& shrinkList = graphic->shrinkMultipliers();
        const QVariantList& enlargeList = graphic->expandMultipliers();
        // Falls back to the last entry when fewer were recorded than there are records. Designs
        // with a repeat block record a single entry, so record 4 uses entry 0.
        const qsizetype index = std::min<qsizetype>(_contactIndex, shrinkList.size() - 1);
        shrinkEntry = shrinkList.value(index).toList();
        enlargeEntry = enlargeList.value(std::min<qsizetype>(index, enlargeList.size() - 1)).toList();
        // The pointers refer to the local lists above, which live to the end of the method; a null
        // pointer makes fitLine measure instead of replaying.
        storedShrink = &shrinkEntry;
        storedEnlarge = &enlargeEntry;
    }

    const std::optional<AttributedString> edited
        = graphic->editedTextForLabelIndex(_counter, _contactUID, nullptr);
    const auto makeCopy
        = [&](const AttributedString& text) { return _drawingCopies.copyHolding(graphic, text); };
    const auto contents = graphic->contents();
    const AttributedString source
        = edited ? *edited : (contents ? AttributedString(*contents) : AttributedString());

    std::shared_ptr<RBTextArea> result;
    if (mask == 0) {
        // A box that may neither resize nor fit its text has no factors to record, so its lists
        // stay empty.
        if (building)
            return nullptr;
        AttributedString merged(source);
        processTextFields(&merged, graphic.get());
        result = makeCopy(merged);
    } else {
        // Lines are merged one at a time so that each can be fitted on its own and unchanged ones
        // are left alone.
        QList<AttributedString> lines = breakStringIntoLines(source);
        std::shared_ptr<RBTextArea> copy;
        qsizetype shrinkNext = 0;
        qsizetype enlargeNext = 0;
        for (AttributedString& line : lines) {
            // A line in which nothing was merged keeps its design, without any fitting.
            if (!processTextFields(&line, graphic.get()))
                continue;
            // Made at the first merged line. It starts with the unmerged text, because fitLine
            // needs only its bounds; the merged text follows after the loop.
            if (!copy)
                copy = makeCopy(source);
            if (line.length() == 0)
                continue;
            // A merged value can bring line breaks of its own, so the line is split again and each
            // part fitted separately.
            QList<AttributedString> subLines = breakStringIntoLines(line);
            for (AttributedString& sub : subLines)
                fitLine(sub, *copy, mask, building ? &shrinkFactors : nullptr,
                    building ? &enlargeFactors : nullptr, &shrinkNext, &enlargeNext, storedShrink,
                    storedEnlarge);
            line = subLines.size() == 1 ? subLines.first() : joinLinesIntoString(subLines);
        }
        if (copy) {
            copy->setContents(joinLinesIntoString(lines));
            // Comes after the contents and the widths are final, since the text height depends on
            // both. A text of 120 in a box of 100 grows by 20: the top moves up by 20, by 10 if
            // both edges may move, and not at all if only the bottom may.
            if (mask & (RBTextArea::ResizeTop | RBTextArea::ResizeBottom)) {
                const QRectF box = copy->bounds();
                const double height = copy->textHeight();
                if (height > box.height()) {
                    const double growth = height - box.height();
                    double shift = 0;
                    if ((mask & RBTextArea::ResizeTop) && (mask & RBTextArea::ResizeBottom))
                        shift = growth / 2;
                    else if (mask & RBTextArea::ResizeTop)
                        shift = growth;
                    copy->setBoundsNoOtherChanges(QRectF(box.x(), box.y() - shift, box.width(), height));
                }
            }
            result = copy;
        } else {
            // Nothing was merged. Without edited text the result is the box passed in and not a
            // copy, so callers must not change it.
            result = edited ? makeCopy(*edited) : graphic;
        }
    }
    if (building) {
        QVariantList shrink;
        for (const double f : shrinkFactors)
            shrink.append(f);
        QVariantList enlarge;
        for (const double f : enlargeFactors)
            enlarge.append(f);
        // An entry is added even when it is empty, because its place in the list stands for the
        // record. This holds only while the records are visited in order from 0 and the lists
        // start out empty.
        graphic->shrinkMultipliers().append(QVariant(shrink));
        graphic->expandMultipliers().append(QVariant(enlarge));
    }
    // When this label is the one the box names for a new editor, the merged text becomes the box's
    // edited text for the record. If edited text was already used, or there are no contents, null
    // is passed instead.
    if (result && graphic->labelIndexForNewTextEditor() == _counter) {
        const auto resultContents = result->contents();
        if (edited || !resultContents)
            graphic->setEditedText(nullptr, _contactUID);
        else {
            const AttributedString text(*resultContents);
            graphic->setEditedText(&text, _contactUID);
        }
    }
    return result;
}

// ---- The fitting-factor cache ----

void RBRenderingView::cacheTextMultipliers()
{
    const qint64 records = recordCount();
    if (records <= 0)
        return;
    // Switches textObjectForDrawing from replaying factors to recording them. It is called below
    // for that effect alone; the objects it returns are dropped.
    _buildMultiplierArrays = true;
    _cachedTextAdjustments = true;
    // A repeat block merges the records into one text, so a single pass is enough; otherwise each
    // record gets its own entry.
    const qint64 n
        = (_secondaryDocumentType == RepeatBlockPages || _secondaryDocumentType == LinkedTextRepeatBlockPages)
        ? 1
        : records;
    for (qint64 record = 0; record < n; ++record) {
        setContactIndex(record);
        for (const RBPage& page : _graphics) {
            for (const RBLayer& layer : page) {
                for (const RBGraphicRef& graphic : layer) {
                    if (graphic && (graphic->isTextBox() || graphic->isShapeWithText()))
                        if (auto text = std::dynamic_pointer_cast<RBTextArea>(graphic))
                            textObjectForDrawing(text);
                }
            }
        }
    }
    // Leaves no current record, so processTextFields changes nothing until setContactIndex is
    // called again. _cachedTextAdjustments stays on, which lets later drawing replay the factors.
    _contactIndex = -1;
    _buildMultiplierArrays = false;
}

// Once a box's shrink list is empty, textObjectForDrawing measures its lines again even though
// _cachedTextAdjustments is still set.
void RBRenderingView::removeMultiplierArrays()
{
    for (const RBPage& page : _graphics) {
        for (const RBLayer& layer : page) {
            for (const RBGraphicRef& graphic : layer) {
                if (auto* text = dynamic_cast<RBTextArea*>(graphic.get()))
                    text->removeMultipliers();
            }
        }
    }
}

// ---- Pages of full-page designs ----

void RBRenderingView::addPage(RBGraphicsStore& pages)
{
    if (pages.isEmpty())
        return;
    // A copy of the page, so that appending to the store does not disturb it.
    const RBPage last = pages.last();
    RBPage page;
    QList<std::pair<std::shared_ptr<RBTextArea>, QSizeF>> flowCopies;
    for (const RBLayer& layer : last) {
        RBLayer newLayer;
        for (const RBGraphicRef& graphic : layer) {
            auto* text = dynamic_cast<RBTextArea*>(graphic.get());
            if (text && text->isInTextFlow()) {
                auto copy = std::static_pointer_cast<RBTextArea>(text->copy());
                copy->setDocument(text->document());
                // Keeps the old index for now: the offset is the number of flow boxes on the whole
                // page, known only when the layers have been walked.
                copy->setMultitextContainerIndex(text->multitextContainerIndex(), false);
                const auto container = text->flowTextContainer();
                flowCopies.append({ copy, container ? container->containerSize() : copy->bounds().size() });
                newLayer.append(copy);
            } else {
                // Other graphics are shared with the last page, not copied, so changing one
                // changes it on both pages.
                newLayer.append(graphic);
            }
        }
        page.append(newLayer);
    }
    pages.append(page);
    const qint64 n = flowCopies.size();
    // The new page's boxes continue the flow and hold as much as the boxes they copy.
    for (const auto& [copy, size] : flowCopies) {
        // With two flow boxes of index 2 and 3 on the last page, the copies become 4 and 5.
        copy->setMultitextContainerIndex(copy->multitextContainerIndex() + n, true);
        if (const auto container = copy->flowTextContainer())
            container->setContainerSize(size);
    }
}

void RBRenderingView::removePage(RBGraphicsStore& pages)
{
    if (pages.isEmpty())
        return;
    // Starts above any index expected, with the largest at -1, which remains if the page has no
    // flow box and then skips the removal of containers.
    qint64 smallest = 32000;
    qint64 largest = -1;
    for (const RBLayer& layer : pages.last()) {
        for (const RBGraphicRef& graphic : layer) {
            if (auto* text = dynamic_cast<RBTextArea*>(graphic.get()); text && text->isInTextFlow()) {
                smallest = std::min(smallest, text->multitextContainerIndex());
                largest = std::max(largest, text->multitextContainerIndex());
            }
        }
    }
    if (RBDocument* document = serverDocument(); document && largest >= 0) {
        if (const auto layoutManager = document->multitextLayoutManager()) {
            // Goes from the highest index down, because removing a container moves the later ones
            // forward. The whole span from smallest to largest goes, so the page's flow boxes have
            // to be numbered without gaps.
            for (qint64 index = largest; index >= smallest; --index) {
                if (index < qint64(layoutManager->textContainers().size()))
                    layoutManager->removeTextContainerAtIndex(int(index));
            }
        }
    }
    pages.removeLast();
}

void RBRenderingView::layOutPage(qint64 page)
{
    // The linked text is laid out by drawing the page where nobody sees it.
    QImage scratch(10, 10, QImage::Format_ARGB32_Premultiplied);
    // The image only gives the painter something to draw on; its pixels are not used.
    scratch.fill(Qt::transparent);
    QPainter painter(&scratch);
    platform::GraphicsContext context(painter, platform::GraphicsContext::Destination::Output);
    // The record's text is laid out to its end: drawing lays out only as far
    // as the page's boxes, which tells nothing of text beyond them.
    const std::shared_ptr<platform::TextStorage> held = showMergedFlowText();
    // The page number selects what is drawn. The merged flow text has to be in place by now and
    // stay there until the layout below has finished.
    renderGraphicsInRect(QRectF(), page);
    if (RBDocument* document = serverDocument()) {
        if (const auto layoutManager = document->multitextLayoutManager())
            layoutManager->ensureLayoutForAllText();
    }
    // Puts back the text held above; leaving earlier would keep the record's merged text in the
    // document.
    restoreFlowText(held);
}

qint64 RBRenderingView::applyFlowReports(qint64 pages)
{
    // The renderer's pages part from the design's once the flow changes them.
    if (_textOverflow || _textUnderflow)
        _graphicsArePrivateCopy = true;
    // One report is handled per call and its flag cleared, overflow first. An underflow flagged at
    // the same time waits for the next call.
    if (_textOverflow) {
        _textOverflow = false;
        addPage(_graphics);
        return pages + 1;
    }
    if (_textUnderflow) {
        _textUnderflow = false;
        // The last remaining page is kept, though the flag is cleared all the same.
        if (pages > 1) {
            removePage(_graphics);
            return pages - 1;
        }
    }
    return pages;
}

// Returns the number of output pages. For linked text this means laying out the pages in turn,
// which also changes _graphics to the pages needed.
qint64 RBRenderingView::preprocessGraphics()
{
    const qint64 records = recordCount();
    calculateSecondaryDocumentType();
    const qint64 templatePages = _origGraphics.size();
    RBContactServer* server = contactServer();
    // An overflow that never stops adding pages ends at this many pages a record.
    constexpr qint64 maximumPagesPerRecord = 1000;

    switch (_secondaryDocumentType) {
    case PlainPages:
        // Three records of a two-page design make six pages.
        return records * templatePages;
    case RepeatBlockPages:
        // The repeat block takes in the records itself, so the design is output once.
        return templatePages;
    case LinkedTextPages: {
        _pagesPerContactArray.clear();
        qint64 maximum = templatePages;
        qint64 total = 0;
        for (qint64 record = 0; record < records; ++record) {
            setContactIndex(record);
            // Starts from the pages the previous record left, which may be more than the design
            // has; underflow reports then take the surplus away.
            qint64 pages = _graphics.size();
            bool shrunk = false;
            // The page count is tested afresh on each pass, so pages added by an overflow are laid
            // out in their turn.
            for (qint64 j = 0; j < pages && j < maximumPagesPerRecord; ++j) {
                if (!server || !server->headerStringForActivity(_contactIndex))
                    layOutPage(j);
                const qint64 before = pages;
                pages = applyFlowReports(pages);
                // Notes whether the latest removal went below the design's own page count, which
                // means that a page of the design itself was lost.
                if (pages < before)
                    shrunk = pages < templatePages;
            }
            _pagesPerContactArray.append(pages);
            // The next record must start from the full design again. The text containers are
            // rebuilt as well, because removePage took them out of the layout manager.
            if (shrunk) {
                _graphics = _origGraphics;
                if (RBDocument* document = serverDocument())
                    document->createMultitextContainersForArray(_origGraphics);
            }
            total += pages;
            maximum = std::max(maximum, pages);
        }
        // The store is filled up to the longest record. Records of 1, 3 and 2 pages give a total
        // of 6 and a store of at least 3 pages.
        while (_graphics.size() < maximum)
            addPage(_graphics);
        return total;
    }
    case LinkedTextRepeatBlockPages: {
        // Any valid record will do to start the merge, as the repeat block steps through the
        // records itself; one layout therefore covers them together.
        setContactIndex(0);
        qint64 pages = templatePages;
        for (qint64 j = 0; j < pages && j < maximumPagesPerRecord; ++j) {
            layOutPage(j);
            pages = applyFlowReports(pages);
        }
        return pages;
    }
    default:
        return 0;
    }
}
