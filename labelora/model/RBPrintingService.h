// How a design document reaches the print system without widgets: the output
// layer installs one service that makes renderers and runs print operations.
#pragma once

#include "labelora/model/RBGraphicsStore.h"

#include "platform/foundation/Error.h"

#include <QRectF>
#include <QString>

#include <memory>

class RBDocument;
class RBPrintRenderer;

// The errors of a print job that the document refuses before it starts.
extern const QString RBPrintingErrorDomain; // "RBPrintingErrorDomain"
enum RBPrintingError : qint64 {
    RBPrintJobUnderWayError = 1, // the design is being printed already
    RBPrintingUnavailableError = 2, // no printing service is installed
};

class RBPrintingService {
public:
    virtual ~RBPrintingService() = default;

    // The installed service, or null when the program has no print output.
    static RBPrintingService* sharedService();
    // Installs the service, not owned; null removes it.
    static void setSharedService(RBPrintingService* service);

    // A renderer of that frame (the page, in points) over the store.
    virtual std::shared_ptr<RBPrintRenderer> rendererForJob(
        const QRectF& frame, const RBGraphicsStore& graphics)
        = 0;
    // Runs the prepared job through the print panel when asked, as a sheet on
    // the document's window when there is one.
    virtual void runJob(RBDocument& document, std::shared_ptr<RBPrintRenderer> renderer, bool showPanels) = 0;
    // Runs the prepared job at once into a PDF file; false with the reason when it fails.
    virtual bool runJobToPDFFile(RBDocument& document, std::shared_ptr<RBPrintRenderer> renderer,
        const QString& path, platform::Error* error)
        = 0;
};
