// Cut, copy and paste of the canvas through the system clipboard, with the
// cascade that offsets repeated pastes of the same content.
#include "labelora/canvas/RBGraphicView.h"

#include "labelora/model/RBGraphicsPasteboardData.h"
#include "labelora/model/RBImage.h"

#include "platform/appkit/Alert.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/foundation/StringTable.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>

namespace {

// The PNG of the TIFF picture, for the programs that read no TIFF.
QByteArray pngOfTIFF(const QByteArray& tiff)
{
    // Empty or unreadable TIFF bytes give a null image, and the function then returns an empty
    // array. copy() takes that as the sign not to offer PNG at all.
    const QImage image = QImage::fromData(tiff, "TIFF");
    QByteArray png;
    if (image.isNull())
        return png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

// Gathers the failed files into one modal alert, one name per line, so that pasting ten bad files
// asks for a single click on OK.
void RBGraphicView::alertUnreadablePictures(const QStringList& names)
{
    platform::Alert alert;
    alert.setAlertStyle(platform::AlertStyle::Warning);
    alert.setMessageText(platform::localizedString(
        QStringLiteral("These files could not be read as pictures:"), QStringLiteral("DialogStrings")));
    alert.setInformativeText(names.join(QLatin1Char('\n')));
    alert.addButtonWithTitle(
        platform::localizedString(QStringLiteral("OK"), QStringLiteral("DialogStrings")));
    alert.runModal();
}

void RBGraphicView::copy()
{
    // With nothing selected the clipboard keeps its former content, and the cascade state stays as
    // it was.
    const QList<RBGraphicRef> graphics = orderedSelectedGraphics();
    if (graphics.isEmpty())
        return;
    platform::Pasteboard& pasteboard = platform::Pasteboard::generalPasteboard();
    // Only the types written are offered: the graphics, and their picture for other programs.
    const QByteArray tiff = RBDocument::TIFFRepresentationForGraphics(graphics);
    const QByteArray png = pngOfTIFF(tiff);
    QStringList types { RBGraphicsPboardType };
    if (!png.isEmpty())
        types.append(platform::PNGPboardType);
    if (!tiff.isEmpty())
        types.append(platform::TIFFPboardType);
    // The types are declared before any data is set, with the graphics type first and the PNG
    // before the TIFF.
    pasteboard.declareTypes(types);
    pasteboard.setData(RBDocument::dataForGraphics(graphics), RBGraphicsPboardType);
    pasteboard.setData(png, platform::PNGPboardType);
    pasteboard.setData(tiff, platform::TIFFPboardType);
    // Read after the data is written, so that paste() finds the same count and knows the content
    // as this canvas's own. The cascade then starts at 1, because the originals are still in
    // place: the first paste lands 10 points right and down of them, the second 20.
    _pasteboardChangeCount = pasteboard.changeCount();
    _pasteCascadeNumber = 1;
    _pasteCascadeDelta = QPointF(10, 10);
}

void RBGraphicView::cut()
{
    copy();
    deleteSelection();
    // Must follow copy(), which sets 1. The cut graphics have left their place, so the first paste
    // goes back exactly there and only the second is shifted.
    _pasteCascadeNumber = 0;
    nameUndoAction(QStringLiteral("Cut"));
}

void RBGraphicView::paste()
{
    RBDocument* doc = document();
    if (!doc || !selectedLayer())
        return;
    platform::Pasteboard& pasteboard = platform::Pasteboard::generalPasteboard();
    // Both graphics types are asked for ahead of file names. When none of the three is present,
    // the last branch below tries a plain picture.
    QString type = pasteboard.availableTypeFromArray(
        { RBGraphicsPboardType, RBOldGraphicsPboardType, platform::FilenamesPboardType });
    QStringList files;
    if (type == platform::FilenamesPboardType) {
        files = pasteboard.propertyListForType(type).toStringList();
        // Links to web pages are no files: a picture copied beside them still pastes.
        if (files.isEmpty())
            type.clear();
    }

    if (type == RBGraphicsPboardType || type == RBOldGraphicsPboardType) {
        const RBGraphicsList pasted = RBDocument::graphicsForData(pasteboard.dataForType(type));
        const RBLayer graphics = pasted.graphics;
        // Another count means that someone else has written to the clipboard since. The cascade
        // restarts at 0, so foreign graphics first land unshifted, then at 10, then at 20.
        if (pasteboard.changeCount() != _pasteboardChangeCount) {
            _pasteboardChangeCount = pasteboard.changeCount();
            _pasteCascadeNumber = 0;
            _pasteCascadeDelta = QPointF(10, 10);
        }
        if (graphics.isEmpty())
            return;
        // Local copies keep the shift the same for the whole loop, whatever the selection and
        // insertion calls do to the members. Both are written back after it, the number raised by
        // one.
        const QPointF delta = _pasteCascadeDelta;
        const qint64 cascade = _pasteCascadeNumber;
        clearSelection();
        const QPointF page = _visiblePageRect.topLeft();
        // The index must be signed, since the countdown ends by passing below zero.
        for (qint64 i = graphics.size() - 1; i >= 0; --i) {
            const RBGraphicRef& graphic = graphics[i];
            // Graphics data hold places relative to the page's top-left corner.
            QPointF shift = page;
            // With the visible page at (20, 30) and a cascade of 2, the shift is (20 + 20, 30 +
            // 20) = (40, 50).
            if (cascade > 0)
                shift += delta * double(cascade);
            graphic->moveBy(shift);
            // A kit picture is centred in the visible part of the page, its file copied.
            if (const auto* image = dynamic_cast<const RBImage*>(graphic.get());
                image && !image->lazyImagePath().isEmpty()) {
                insertGraphic(graphic, QPointF(-1, -1), false, 1);
                continue;
            }
            insertGraphicOnPage(graphic);
            // A grouped graphic without children of its own is a member of a group. It is inserted
            // but not selected here; graphics outside groups, and those that have grouped
            // children, are.
            if (!graphic->isGrouped() || graphic->groupedChildrenCount() != 0)
                selectGraphic(graphic);
        }
        _pasteCascadeNumber = cascade + 1;
        _pasteCascadeDelta = delta;
    } else if (type == platform::FilenamesPboardType) {
        bool made = false;
        QStringList unreadable;
        for (const QString& file : files) {
            made = makeNewImageFromContentsOfFile(file, QPointF(-1, -1), QSizeF(0, 0));
            if (!made)
                unreadable.append(QFileInfo(file).fileName());
        }
        setFocus();
        if (!unreadable.isEmpty())
            alertUnreadablePictures(unreadable);
        if (!made)
            return;
    } else if (!makeNewImageFromPasteboard(pasteboard)) {
        return;
    }
    // Reached only by a branch that has not returned early, so a paste that brought nothing in
    // does not rename the undo action.
    nameUndoAction(QStringLiteral("Paste"));
}
