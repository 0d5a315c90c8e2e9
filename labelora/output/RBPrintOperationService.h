// The printing service of the design documents: renderers over the design's
// pages and print operations with their panel, installed for the model.
#pragma once

#include "labelora/model/RBPrintingService.h"

class QWidget;
class RBRenderingView;

class RBPrintOperationService : public RBPrintingService {
public:
    // The service every document prints through, installed once.
    static void install();

    // The window of the document's first window controller that has one, or null.
    static QWidget* appropriateWindowForDocModalOperations(const RBDocument& document);

    std::shared_ptr<RBPrintRenderer> rendererForJob(
        const QRectF& frame, const RBGraphicsStore& graphics) override;
    void runJob(RBDocument& document, std::shared_ptr<RBPrintRenderer> renderer, bool showPanels) override;
    // Before the print panel: when labels of the job have text or barcodes
    // that do not fit, the user is told how many and chooses to print or not.
    static bool confirmLabelsNotFitting(RBRenderingView& renderer);
    bool runJobToPDFFile(RBDocument& document, std::shared_ptr<RBPrintRenderer> renderer, const QString& path,
        platform::Error* error) override;
};
