#include "labelora/output/RBPrintOperationService.h"

#include "labelora/model/RBDocument.h"
#include "labelora/model/RBDocumentWindowDelegate.h"
#include "labelora/output/RBRenderingView.h"

#include "platform/appkit/PrintInfo.h"
#include "platform/appkit/PrintOperation.h"

namespace {

// Only this service makes the renderers it is handed back.
std::shared_ptr<RBRenderingView> renderingView(std::shared_ptr<RBPrintRenderer> renderer)
{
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

void RBPrintOperationService::runJob(
    RBDocument& document, std::shared_ptr<RBPrintRenderer> renderer, bool showPanels)
{
    const std::shared_ptr<platform::PrintOperation> operation = platform::PrintOperation::printOperation(
        renderingView(std::move(renderer)), jobPrintInfo(document));
    operation->setShowsPrintPanel(showPanels);
    if (QWidget* window = appropriateWindowForDocModalOperations(document)) {
        operation->runOperationModalForWindow(
            window, [&document, token = document.printingDocumentToken()](bool) {
                if (token.expired())
                    return;
                if (RBDocumentWindowDelegate* controller = document.windowController())
                    controller->printOpDidRun();
            });
    } else {
        operation->runOperation();
        if (RBDocumentWindowDelegate* controller = document.windowController())
            controller->printOpDidRun();
    }
}

bool RBPrintOperationService::runJobToPDFFile(RBDocument& document, std::shared_ptr<RBPrintRenderer> renderer,
    const QString& path, platform::Error* error)
{
    return platform::PrintOperation::pdfOperation(
        renderingView(std::move(renderer)), path, jobPrintInfo(document))
        ->runOperation(error);
}
