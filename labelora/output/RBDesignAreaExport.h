// The export of a design's editable area: one label of a label sheet, or the
// page of a page document, drawn by the label renderer for the first record
// into a PDF of that size, or rasterised from it at a resolution into a TIFF,
// PNG or JPEG file that records it. Pictures are drawn at the export's
// resolution during the job; a failed export leaves no file.
#pragma once

#include "labelora/output/RBPrintedPagesExport.h"

class RBDocumentWindowDelegate;

class RBDesignAreaExport {
public:
    // The window serves the merge data; without one the design is drawn unmerged.
    static std::optional<QStringList> exportDocument(RBDocument& document, RBDocumentWindowDelegate* window,
        const RBExportChoice& choice, const QString& path, platform::Error* error = nullptr);
};
