// Kit papers and quick pages: the user is asked how to use them before they
// are inserted, unless an earlier answer was kept.
#include "labelora/canvas/RBGraphicView.h"

#include "labelora/model/RBImage.h"

#include "platform/appkit/Alert.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"

#include <QPointer>

namespace {

// The codes depend on the order in which the buttons are added: the "use" choice has to be the
// first button of both alerts. Neither code may be 0, since keptAnswer returns 0 for "ask".
constexpr qint64 kUseAnswer = platform::AlertFirstButtonReturn;
constexpr qint64 kOtherAnswer = platform::AlertFirstButtonReturn + 1;

QString dialogString(const char* text)
{
    return platform::localizedString(QString::fromUtf8(text), QStringLiteral("DialogStrings"));
}

// The kept answer for a question the user asked not to see again, or 0 to ask.
qint64 keptAnswer(const QString& disableKey, const QString& answerKey)
{
    const platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    if (!defaults.boolForKey(disableKey))
        return 0;
    // The second key holds the answer itself and counts only while the first one is set, so an
    // unset answer never passes for a refusal.
    return defaults.boolForKey(answerKey) ? kUseAnswer : kOtherAnswer;
}

void keepAnswer(const QString& disableKey, const QString& answerKey, qint64 code)
{
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setBool(true, disableKey);
    // Only two answers can be kept: a code other than kUseAnswer is stored as the second choice.
    defaults.setBool(code == kUseAnswer, answerKey);
}

} // namespace

// Chooses the question by the graphic's role and leads to one of the two DidEnd methods, either at
// once with a kept answer or later from the sheet. A graphic with another role is not inserted
// here, and nothing happens without a document.
void RBGraphicView::confirmInsertSpecialGraphic(const std::shared_ptr<RBImage>& graphic)
{
    if (!graphic || !document())
        return;
    const qint64 role = graphic->specialImageType();
    using Ending = void (RBGraphicView::*)(const std::shared_ptr<RBImage>&, qint64, bool);
    // The method to call with the answer; both have the same signature, so a single sheet callback
    // serves either role.
    Ending ending = nullptr;
    auto alert = std::make_shared<platform::Alert>();
    if (role == RBImage::KitPaperImage) {
        // With a background placeholder the paper is the background without a question.
        if (document()->hasBackgroundPlaceholder()) {
            // Passing false for suppress leaves the stored settings untouched, as no question was
            // answered.
            insertPaperSheetDidEnd(graphic, kUseAnswer, false);
            return;
        }
        if (const qint64 kept
            = keptAnswer(QStringLiteral("DisablePaperConfirmation"), QStringLiteral("AutoPaperConformation"))) {
            insertPaperSheetDidEnd(graphic, kept, false);
            return;
        }
        alert->setMessageText(dialogString("Do you want to use this paper as the background image?"));
        alert->setInformativeText(dialogString(
            "The paper will appear behind all other graphics. To clear the background image, choose "
            "\"Format > Background > Clear Image\". If you choose not to make the paper the background "
            "image, it will be inserted as a regular graphic that you can move and resize."));
        alert->addButtonWithTitle(dialogString("Use As Background"));
        alert->addButtonWithTitle(dialogString("Insert As Graphic"));
        ending = &RBGraphicView::insertPaperSheetDidEnd;
    } else if (role == RBImage::QuickPageImage) {
        if (const qint64 kept = keptAnswer(
                QStringLiteral("DisableQuickPageConfirmation"), QStringLiteral("AutoQuickPageConformation"))) {
            insertQuickPageSheetDidEnd(graphic, kept, false);
            return;
        }
        alert->setMessageText(
            dialogString("Do you want to insert the Quick Page on a new layer above all other graphics?"));
        alert->setInformativeText(dialogString(
            "This ensures that the Quick Page image isn't obscured by other graphics on the scrapbook page. "
            "You can then drag photos onto the scrapbook page and they will appear through the \"holes\" in "
            "the Quick Page Image. If you choose not to insert the Quick Page on a new layer, it will simply "
            "be added to the current layer. "));
        alert->addButtonWithTitle(dialogString("Insert On New Layer"));
        alert->addButtonWithTitle(dialogString("Add To Current Layer"));
        ending = &RBGraphicView::insertQuickPageSheetDidEnd;
    } else {
        return;
    }
    // The state of this box arrives as suppress in the DidEnd method, which then keeps the answer
    // for later inserts.
    alert->setShowsSuppressionButton(true);
    // The graphic stays alive with the sheet; a canvas closed meanwhile inserts nothing.
    QPointer<RBGraphicView> canvas(this);
    // Returns before the user has answered. The callback shares ownership of the alert, because it
    // still reads the box after this method is done.
    alert->beginSheetModalForWindow(window(), [canvas, alert, graphic, ending](qint64 code) {
        if (canvas)
            (canvas->*ending)(graphic, code, alert->suppressionButtonState());
    });
}

void RBGraphicView::insertPaperSheetDidEnd(const std::shared_ptr<RBImage>& graphic, qint64 code, bool suppress)
{
    if (suppress)
        keepAnswer(QStringLiteral("DisablePaperConfirmation"), QStringLiteral("AutoPaperConformation"), code);
    // The asking role is replaced before the insert, so insertGraphic receives the graphic with
    // its answered role. A code other than kUseAnswer makes it a regular graphic.
    graphic->setSpecialImageType(
        code == kUseAnswer ? RBImage::PaperAsBackgroundImage : RBImage::PaperAsGraphicImage);
    insertGraphic(graphic, QPointF(0, 0), false, 1);
    nameInsertOfAnsweredGraphic(*graphic);
}

void RBGraphicView::insertQuickPageSheetDidEnd(
    const std::shared_ptr<RBImage>& graphic, qint64 code, bool suppress)
{
    if (suppress)
        keepAnswer(
            QStringLiteral("DisableQuickPageConfirmation"), QStringLiteral("AutoQuickPageConformation"), code);
    // As with papers, the role carries the answer into insertGraphic; the choice of layer is not
    // made here.
    graphic->setSpecialImageType(
        code == kUseAnswer ? RBImage::QuickPageOnNewLayerImage : RBImage::QuickPageOnCurrentLayerImage);
    insertGraphic(graphic, QPointF(0, 0), false, 1);
    nameInsertOfAnsweredGraphic(*graphic);
}

// The answer came after the caller had finished, so the insert names itself;
// a paper used as the background has named its own step.
void RBGraphicView::nameInsertOfAnsweredGraphic(const RBImage& graphic)
{
    // The graphic belongs to this document only if the insert took place; otherwise the name would
    // land on an unrelated undo step.
    if (RBDocument* doc = document(); doc && graphic.document() == doc)
        nameUndoAction(QStringLiteral("Insert Graphic"));
}
