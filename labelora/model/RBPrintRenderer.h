// What the design model asks of the renderer of a print job: the options it
// hands over before the job runs and the overflow reports of a linked text.
// The output layer's renderer implements it; the model draws no pages itself.
#pragma once

#include <QtGlobal>

class RBDocument;
class RBDocumentWindowDelegate;

class RBPrintRenderer {
public:
    virtual ~RBPrintRenderer() = default;

    // The document of the job, not owned; it is told printingComplete when the renderer goes.
    virtual void setPrintingDocument(RBDocument* document) = 0;
    // The merge-data server, not owned.
    virtual void setContactServer(RBDocumentWindowDelegate* server) = 0;
    virtual void updateLabelSettings() = 0;
    virtual void preloadHiResImages() = 0;

    // Drawing options.
    virtual void setPostnetBarcodeLocation(qint64 location) = 0;
    virtual void setFIMType(qint64 type) = 0;
    virtual void setDrawAuxiliaryInfo(qint64 code) = 0;
    virtual void setDrawLabelOutlines(bool draw) = 0;

    // Set by the document's linked text when it does not fit its pages or leaves one empty.
    virtual void setTextOverflow(bool overflow) = 0;
    virtual void setTextUnderflow(bool underflow) = 0;
};
