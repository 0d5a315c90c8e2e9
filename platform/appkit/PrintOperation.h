// A print job over a page renderer: to a printer, with or without the print
// panel, at once or as a sheet on a window, or to a PDF file.
#pragma once

#include "platform/appkit/PageRenderer.h"
#include "platform/appkit/PrintInfo.h"
#include "platform/foundation/Error.h"

#include <QString>

#include <functional>
#include <memory>

class QPaintDevice;
class QPrinter;
class QWidget;

namespace platform {

extern const QString PrintErrorDomain; // "PrintErrorDomain"

enum PrintErrorCode : qint64 {
    PrintCancelledError = 1, // the user closed the print panel
    PrintNothingToPrintError = 2, // no renderer, no pages, or an empty page range
    PrintInvalidPageError = 3, // a page rectangle that is empty or not finite
    PrintNoRoomError = 4, // the margins leave nothing of the paper
    PrintOutputError = 5, // the printer or the file could not be written
};

class PrintOperation : public std::enable_shared_from_this<PrintOperation> {
    struct Private { };

public:
    using EndCallback = std::function<void(bool success)>;

    // An operation that prints the renderer's pages with a copy of the
    // print info (of the shared one when null).
    static std::shared_ptr<PrintOperation> printOperation(
        std::shared_ptr<PageRenderer> renderer, const PrintInfoRef& printInfo = nullptr);
    // An operation that writes the pages into a PDF file, one PDF page per
    // page at the print info's paper size and orientation, never showing a
    // panel. The file is replaced only when the whole document was written.
    static std::shared_ptr<PrintOperation> pdfOperation(
        std::shared_ptr<PageRenderer> renderer, const QString& path, const PrintInfoRef& printInfo = nullptr);

    PrintOperation(Private, std::shared_ptr<PageRenderer> renderer, PrintInfoRef printInfo, QString pdfPath);
    ~PrintOperation();

    // The operation's own copy; the print panel writes the user's choices
    // (printer, paper, orientation, copies, page range) into it.
    const PrintInfoRef& printInfo() const { return _printInfo; }

    bool showsPrintPanel() const { return _showsPrintPanel; }
    // Ignored by PDF operations.
    void setShowsPrintPanel(bool shows) { _showsPrintPanel = shows; }

    // The renderer until the operation has run; it is released then,
    // finished or cancelled.
    const std::shared_ptr<PageRenderer>& renderer() const { return _renderer; }
    // Why the last run failed; null after a success.
    const Error& error() const { return _error; }

    // Runs the job now (the print panel, when shown, is application modal).
    bool runOperation(Error* error = nullptr);
    // Runs the job as a sheet: the print panel is modal to the window only,
    // and the callback receives the outcome once the job has finished or
    // was cancelled. Without the panel the job runs at once. The operation
    // keeps itself alive until then; when the window goes away first, the
    // operation ends with it and the callback is not called.
    void runOperationModalForWindow(QWidget* window, EndCallback endCallback);

private:
    bool isPDFOperation() const { return !_pdfPath.isEmpty(); }
    // The job up to its outcome; the renderer stays until end().
    bool run(Error* error);
    bool prepare(Error* error);
    bool printAfterPanel(bool accepted, Error* error);
    bool print(Error* error);
    bool writePDF(Error* error);
    bool renderPages(QPaintDevice& device, const std::function<bool()>& newPage, int copies, Error* error);
    void takeSettingsFromPrinter();
    void end(bool success, const Error& failure, const EndCallback& callback);

    std::shared_ptr<PageRenderer> _renderer;
    PrintInfoRef _printInfo;
    QString _pdfPath;
    bool _showsPrintPanel = true;
    std::unique_ptr<QPrinter> _printer;
    Error _error;
};

} // namespace platform
