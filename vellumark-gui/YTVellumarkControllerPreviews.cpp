// The previews of YTVellumarkController beside a grid cell, the kit link of
// the image preview, and the kit info sheet.
#include "vellumark-gui/YTVellumarkController.h"

#include "vellumark-gui/YTBundle.h"
#include "vellumark-gui/YTKitFiles.h"
#include "vellumark-gui/YTKitInfoTexts.h"
#include "vellumark-gui/YTKitRecords.h"
#include "vellumark-gui/YTPreviewGeometry.h"
#include "vellumark-gui/YTTableModel.h"

#include "Vellumark/source/Framework/VellumarkFile.h"
#include "Vellumark/source/Framework/VellumarkInfo.h"

#include "frameworks/QKAppKit/QKPointyUtilityWindow.h"
#include "platform/appkit/Sheet.h"
#include "platform/foundation/Log.h"
#include "platform/text/Font.h"

#include <QDesktopServices>
#include <QDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTableView>
#include <QTextEdit>
#include <QUrl>

namespace {

// Pictures without a height of their own are shown as if 864 points high;
// smaller ones as if 400.
constexpr double missingPictureHeight = 864;
constexpr double smallestPictureHeight = 400;

// Gives the height that the preview is sized for, in points where the file's bytes are known and
// in pixels otherwise. A picture 250 high counts as 400, one of 1200 keeps its height, and a
// missing one counts as 864.
double shownHeight(const QImage& picture, const QByteArray& bytes)
{
    if (picture.isNull())
        return missingPictureHeight;
    const double height = bytes.isEmpty() ? picture.height() : YTKitFiles::imageSizeInPoints(bytes).height();
    return std::max(height, smallestPictureHeight);
}

QFont helvetica(bool bold, bool italic)
{
    QFont font = platform::Font::fontWithName(QStringLiteral("Helvetica"), 12).qfont();
    font.setPointSizeF(12);
    font.setItalic(italic);
    // Bold here means the demi-bold weight.
    font.setWeight(bold ? QFont::DemiBold : QFont::Normal);
    return font;
}

// Scales to the label's current size, so it has to run after showPreviewWindow has laid out the
// preview.
void showPicture(QLabel* view, const QImage& picture)
{
    if (picture.isNull()) {
        view->clear();
        return;
    }
    // The size is kept to at least 1 by 1, since scaling to an empty size would give a null image.
    view->setPixmap(QPixmap::fromImage(
        picture.scaled(view->size().expandedTo(QSize(1, 1)), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// Gives the name followed by the author in brackets, the name alone when no author is stored, and
// an empty string for a null kit.
QString nameWithAuthor(const platform::StoredObject* kit)
{
    if (!kit)
        return QString();
    const QString name = kit->string(QStringLiteral("name"));
    const QString author = kit->string(QStringLiteral("author"));
    return author.isEmpty() ? name : name + QStringLiteral(" (%1)").arg(author);
}

} // namespace

platform::AttachedWindow* YTVellumarkController::previewWindow() const
{
    return _previewWindow;
}

// Lays out the content, asks YTPlacePreview for a size and position, then resizes and lays out
// again. Both point arguments are always written and must not be null. The return value is an
// attached window side as an int, which showPreviewWindow casts back.
int YTVellumarkController::resizePreviewView(QWidget* previewView, QWidget* previewImageView,
    const QRectF& cellFrameW, QPointF* windowPoint, QPointF* origPoint, double imageHeight)
{
    QWidget* window = _view ? _view->window() : nullptr;
    QScreen* screen = window ? window->screen() : nullptr;
    // Keeps 10 points free at each screen edge, so 1440 by 900 leaves 1420 by 880. Without a
    // screen the rectangle is empty.
    const QRectF visible = screen ? QRectF(screen->availableGeometry()).adjusted(10, 10, -10, -10) : QRectF();
    // The first layout gives the image label its real height, which the placement below reads.
    if (previewView->layout())
        previewView->layout()->setGeometry(previewView->rect());
    const QPointF origin = window ? QPointF(window->mapToGlobal(QPoint(0, 0))) : QPointF();
    const YTPreviewPlacement placement = YTPlacePreview(
        visible, previewView->size(), previewImageView->height(), cellFrameW, origin, imageHeight);
    // The size may have changed, so the layout is applied once more to fit the parts into it.
    previewView->resize(placement.previewSize.toSize());
    if (previewView->layout())
        previewView->layout()->setGeometry(previewView->rect());
    *windowPoint = placement.point;
    *origPoint = placement.origPoint;
    return placement.onLeft ? int(platform::AttachedWindow::Side::Left)
                            : int(platform::AttachedWindow::Side::Right);
}

// Wraps one of the two content views in a new pointed window and remembers it in _previewWindow.
// Callers close the previous preview first, as the pointer is simply replaced here.
void YTVellumarkController::showPreviewWindow(
    QWidget* content, const QRectF& cellFrameW, double imageHeight, const QColor& background)
{
    // The image label has to belong to the content being shown, because its height goes into the
    // placement.
    QLabel* image = content == _previewView ? _previewImageView.data() : _previewImageViewG.data();
    QPointF point;
    QPointF remembered;
    const auto side = platform::AttachedWindow::Side(
        resizePreviewView(content, image, cellFrameW, &point, &remembered, imageHeight));
    auto* window = new QKPointyUtilityWindow(content, point, _view ? _view->window() : nullptr, side, 0);
    window->setObjectName(QStringLiteral("_previewWindow"));
    window->setRememberedPoint(remembered);
    window->setBorderWidth(0);
    window->setBackgroundColor(background);
    window->setDrawsRoundCornerBesideArrow(true);
    window->setArrowBaseWidth(50);
    window->setArrowHeight(30);
    _previewWindow = window;
    window->show();
    window->raise();
}

// Without tags the field says "none" in italics, which sets it apart from real tags in demi-bold.
void YTVellumarkController::setTagsText(QLabel* field, const QString& tagString)
{
    const QString tags = YTKitInfoTexts::joinedTagString(tagString);
    if (tags.isEmpty()) {
        field->setText(YTBundle::viewString(QStringLiteral("none")));
        field->setFont(helvetica(false, true));
    } else {
        field->setText(tags);
        field->setFont(helvetica(true, false));
    }
}

void YTVellumarkController::showPreviewForKitAtIndex(qsizetype index, const QRectF& cellFrameW)
{
    // Comes before the index check, so a call with an invalid index still closes the open preview.
    closePreviewWindow();
    if (index < 0 || index >= _kitsArray.size() || !_previewView)
        return;
    const YTRecord kit = _kitsArray.at(index);
    const QString filename = kit->string(QStringLiteral("filename"));
    // The JPEG name is offered before the PNG. If neither can be read, the picture is null, the
    // window is sized for the missing picture height and the label is cleared.
    const QByteArray bytes = YTKitFiles::firstReadableFile(
        filename, QString(), { QStringLiteral("Kit_Preview.jpg"), QStringLiteral("Kit_Preview.png") });
    const QImage picture = QImage::fromData(bytes);
    showPreviewWindow(_previewView, cellFrameW, shownHeight(picture, bytes), Qt::white);
    showPicture(_previewImageView, picture);
    // A kit without a name gets an empty title, even if its author is known.
    _previewTitleField->setText(
        kit->string(QStringLiteral("name")).isEmpty() ? QString() : nameWithAuthor(kit.get()));
    const QString description = kit->string(QStringLiteral("kitDescription"));
    _previewDescriptionField->setText(
        description.isEmpty() ? YTBundle::viewString(QStringLiteral("none")) : description);
    setTagsText(_previewTagField, kit->string(QStringLiteral("tagString")));
}

void YTVellumarkController::showPreviewForGraphicAtIndex(qsizetype index, const QRectF& cellFrameW)
{
    closePreviewWindow();
    if (index < 0 || index >= _objectsArray.size() || !_previewViewG)
        return;
    // The record is kept beside the index because _objectsArray may be replaced while the preview
    // is open; kitLinkAction relies on the record.
    _graphicPreviewIndex = index;
    _graphicPreviewRecord = _objectsArray.at(index);
    const QByteArray bytes = imageDataForObjectAtIndex(index);
    const QImage picture = QImage::fromData(bytes);
    showPreviewWindow(_previewViewG, cellFrameW, shownHeight(picture, bytes),
        QColor::fromRgbF(0.83137254902F, 0.86666666667F, 0.90196078431F, 1));
    showPicture(_previewImageViewG, picture);
    _previewTitleFieldG->setText(_graphicPreviewRecord->string(QStringLiteral("name")));
    const YTRecord kit = _graphicPreviewRecord->relationship(QStringLiteral("kit"));
    // An object without a kit leaves this field empty.
    _previewKitFieldG->setText(nameWithAuthor(kit.get()));
    setTagsText(_previewTagFieldG, _graphicPreviewRecord->string(QStringLiteral("tagString")));
}

// Does nothing when no preview is open, so it can be called at the start of any change. The
// content view is moved back under _view before the window goes, since Qt deletes a window's
// remaining children with it.
void YTVellumarkController::closePreviewWindow()
{
    if (!_previewWindow)
        return;
    platform::AttachedWindow* window = _previewWindow;
    // Cleared before hiding, so that a nested call during hide() returns at the check above.
    _previewWindow = nullptr;
    window->hide();
    // The content views stay the controller's for the next preview.
    if (QWidget* content = window->takeView())
        content->setParent(_view);
    if (_previewImageViewG)
        _previewImageViewG->clear();
    // Deletion waits for the event loop, as the call may come from a control inside the preview,
    // such as the kit link.
    window->deleteLater();
}

// Leads from a previewed picture to its kit, shown alone in the mode 1 grid. Without a remembered
// record it only closes the preview.
void YTVellumarkController::kitLinkAction()
{
    // The record the preview shows: a search since then may have moved the indexes.
    const YTRecord record = _graphicPreviewRecord;
    closePreviewWindow();
    if (!record)
        return;
    // The kit is fetched before the selections and the remembered record are cleared.
    const YTRecord kit = record->relationship(QStringLiteral("kit"));
    clearSelections();
    _graphicPreviewRecord.reset();
    if (kit)
        _kitsArray = { kit };
    // Passing false skips loading, which would put all kits in place of this one.
    switchToMode(1, _mode, false);
}

void YTVellumarkController::vellumarkInfoAction()
{
    _allKitsArray = allKits();
    reloadTable(_kitInfoTableView);
    if (!_allKitsArray.isEmpty() && _kitInfoTableView) {
        {
            // Selecting the row would otherwise call loadKitInfoAtIndex through the selection
            // handler as well. The direct call below loads the kit exactly once, even if row 0 was
            // already selected.
            const QSignalBlocker quiet(_kitInfoTableView->selectionModel());
            _kitInfoTableView->selectRow(0);
        }
        loadKitInfoAtIndex(0);
    }
    // The sheet opens even when there are no kits to list.
    if (_kitInfoSheet)
        platform::Sheet::beginSheet(_kitInfoSheet, _view ? _view->window() : nullptr, {});
}

void YTVellumarkController::kitInfoSheetAction()
{
    // The sheet's data is dropped on closing; vellumarkInfoAction fetches the kits afresh the next
    // time.
    _allKitsArray.clear();
    _releasesArray.clear();
    reloadTable(_kitHistoryTableView);
    if (_kitInfoSheet)
        platform::Sheet::endSheet(_kitInfoSheet, 0);
}

// Fills the sheet from the kit's files on disk, using the record only for its filename. Both the
// selection handler and vellumarkInfoAction end up here.
void YTVellumarkController::loadKitInfoAtIndex(qsizetype index)
{
    if (index < 0 || index >= _allKitsArray.size() || !_kitInfoSheet)
        return;
    const QString filename = _allKitsArray.at(index)->string(QStringLiteral("filename"));
    platform::Error error;
    const std::optional<QString> folder = YTKitFiles::kitFolder(filename, &error);
    VellumarkFile file;
    // The fields are written only after the folder was found, the file was read and its info
    // exists; until then nothing on the sheet has changed.
    if (!folder || !file.readFromURL(QUrl::fromLocalFile(*folder), &error) || !file.info()) {
        platform::logWarning(error.localizedDescription());
        return;
    }
    // The reference points into the local file object, so it must not be kept beyond this call.
    const VellumarkInfo& info = *file.info();
    _kitInfoTagsField->setText(YTKitInfoTexts::joinedTags(info.tags()));
    _kitDescription->setText(info.description());
    _kitTypeSize->setText(YTKitInfoTexts::kindAndSize(
        englishNameForKitType(info.kitType()), YTKitInfoTexts::sizeText(info.kitSize())));
    const QImage designer
        = YTKitFiles::firstReadableImage(filename, QString(), { QStringLiteral("Artist.jpg") });
    if (designer.isNull())
        _designerImageView->clear();
    else
        _designerImageView->setPixmap(
            QPixmap::fromImage(designer.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    _designerName->setText(info.designerName());
    _designerContactName->setText(info.designerContactName());
    _designerURL->setText(info.designerURL());
    _designerEmailAddress->setText(info.designerEmailAddress());
    _designerPhoneNumber->setText(info.designerPhoneNumber());
    _designerDescription->setText(info.designerDescription());
    _ownerName->setText(info.ownerName());
    _ownerContactName->setText(info.ownerContactName());
    _ownerURL->setText(info.ownerURL());
    _ownerEmailAddress->setText(info.ownerEmailAddress());
    _ownerPhoneNumber->setText(info.ownerPhoneNumber());
    _ownerDescription->setText(info.ownerDescription());
    _licenseType->setText(YTKitInfoTexts::licenseText(info.licenseType()));
    // A missing price leaves the field empty, which differs from a price of 0.
    _suggestedRetailPrice->setText(
        info.suggestedRetailPrice() ? QString::number(*info.suggestedRetailPrice()) : QString());
    _currency->setText(info.currency());
    _copyright->setText(info.copyright());
    const QFont system = platform::Font::systemFontOfSize(11).qfont();
    for (auto [view, text] : { std::pair { _designerAddress.data(), info.designerAddress() },
             std::pair { _ownerAddress.data(), info.ownerAddress() },
             std::pair { _licenseAgreement.data(), info.licenseAgreement() } }) {
        view->setPlainText(text);
        view->setFont(system);
    }
    // The history table takes its row count and texts from this array, so it is set before the
    // reload.
    _releasesArray = info.releases();
    reloadTable(_kitHistoryTableView);
    // An Open button without an address it can open would do nothing.
    for (auto [button, field] : { std::pair { _designerURLButton.data(), _designerURL.data() },
             std::pair { _ownerURLButton.data(), _ownerURL.data() } }) {
        // Has to run after the two address labels are filled, since it tests their text, and again
        // for each kit.
        if (button)
            button->setEnabled(YTKitInfoTexts::openableAddress(field->text()).has_value());
    }
}

// Tag 1 means the designer and any other tag the owner. The address comes from the label on
// screen, and text that openableAddress does not accept opens nothing.
void YTVellumarkController::openURL(int tag)
{
    const QLabel* field = tag == 1 ? _designerURL.data() : _ownerURL.data();
    if (!field)
        return;
    if (const std::optional<QUrl> address = YTKitInfoTexts::openableAddress(field->text()))
        QDesktopServices::openUrl(*address);
}
