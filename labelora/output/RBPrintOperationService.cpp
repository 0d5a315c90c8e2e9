/*
 * Carries out print jobs for the model, with one shared instance behind the printing service
 * interface. A job's renderer is made by rendererForJob and later handed back to runJob, for a
 * printer, or to runJobToPDFFile, for a file. Both print with a copy of the document's print info
 * without margins. Only runJob warns of text that does not fit and tells the document's window
 * controller when the job is over.
 */
#include "labelora/output/RBPrintOperationService.h"

#include "labelora/model/RBDocument.h"
#include "labelora/model/RBDocumentWindowDelegate.h"
#include "labelora/output/RBRenderingView.h"

#include "platform/appkit/Alert.h"
#include "platform/appkit/PrintInfo.h"
#include "platform/appkit/PrintOperation.h"
#include "platform/foundation/StringTable.h"

namespace {

// Only this service makes the renderers it is handed back.
std::shared_ptr<RBRenderingView> renderingView(std::shared_ptr<RBPrintRenderer> renderer)
{
    // The cast is unchecked, so a renderer of another class passed to either job method would be
    // undefined behaviour.
    return std::static_pointer_cast<RBRenderingView>(std::move(renderer));
}

// The renderer draws the whole paper, label margins included, so the job
// prints from the paper's edge: a copy of the document's print info without
// margins (the document keeps its own).
platform::PrintInfoRef jobPrintInfo(RBDocument& document)
{
    platform::PrintInfoRef info = document.printInfo()->copy();
    info->removeMargins();
    return info;
}

} // namespace

void RBPrintOperationService::install()
{
    // The instance is static because the shared service keeps its address beyond this call.
    // Calling install again registers the same object.
    static RBPrintOperationService service;
    RBPrintingService::setSharedService(&service);
}

QWidget* RBPrintOperationService::appropriateWindowForDocModalOperations(const RBDocument& document)
{
    return document.windowForSheet();
}

std::shared_ptr<RBPrintRenderer> RBPrintOperationService::rendererForJob(
    const QRectF& frame, const RBGraphicsStore& graphics)
{
    return std::make_shared<RBRenderingView>(frame, graphics);
}

bool RBPrintOperationService::confirmLabelsNotFitting(RBRenderingView& renderer)
{
    const qint64 count = renderer.countLabelsNotFitting();
    if (count == 0)
        return true;
    const auto text = [](const char* key) {
        return platform::localizedString(QString::fromUtf8(key), QStringLiteral("DialogStrings"));
    };
    platform::Alert alert;
    alert.setMessageText(count == 1 ? text("1 label has text that does not fit")
                                    : text("%1 labels have text that does not fit").arg(count));
    alert.setInformativeText(text("What does not fit its box is left out. Preview marks these labels."));
    alert.addButtonWithTitle(text("Print"));
    alert.addButtonWithTitle(text("Cancel"));
    // Print was added first, so only that button returns true, and any other answer drops the job.
    return alert.runModal() == platform::AlertFirstButtonReturn;
}

void RBPrintOperationService::runJob(
    RBDocument& document, std::shared_ptr<RBPrintRenderer> renderer, bool showPanels)
{
    const std::shared_ptr<RBRenderingView> view = renderingView(std::move(renderer));
    // Jobs without panels skip the question, so they never wait for an answer.
    if (showPanels && !confirmLabelsNotFitting(*view)) {
        // A declined job also reports printOpDidRun, so the window controller hears of the end
        // whether or not anything was printed.
        if (RBDocumentWindowDelegate* controller = document.windowController())
            controller->printOpDidRun();
        return;
    }
    const std::shared_ptr<platform::PrintOperation> operation
        = platform::PrintOperation::printOperation(view, jobPrintInfo(document));
    operation->setShowsPrintPanel(showPanels);
    if (QWidget* window = appropriateWindowForDocModalOperations(document)) {
        // The callback may come after the document has closed. It holds the document by reference
        // only, so the token must be tested before the document is touched. The result is ignored,
        // and a cancelled job reports like a printed one.
        operation->runOperationModalForWindow(
            window, [&document, token = document.printingDocumentToken()](bool) {
                if (token.expired())
                    return;
                if (RBDocumentWindowDelegate* controller = document.windowController())
                    controller->printOpDidRun();
            });
    } else {
        // Without a window there is no callback, so the end is reported once the call returns.
        operation->runOperation();
        if (RBDocumentWindowDelegate* controller = document.windowController())
            controller->printOpDidRun();
    }
}

bool RBPrintOperationService::runJobToPDFFile(RBDocument& document, std::shared_ptr<RBPrintRenderer> renderer,
    const QString& path, platform::Error* error)
{
    // No question, panel or printOpDidRun here: the caller learns the outcome from the result and
    // the error.
    return platform::PrintOperation::pdfOperation(
        renderingView(std::move(renderer)), path, jobPrintInfo(document))
        ->runOperation(error);
}
