// What a design document asks of the window that shows it. The document
// window's controller implements it; the model holds no widgets.
#pragma once

#include "platform/appkit/Document.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class RBGraphic;

// An alert shown as a sheet on the document window.
struct RBDocumentAlert {
    QString messageText;
    QString informativeText;
    QStringList buttonTitles; // the first is the default button
    bool warningStyle = false;
};

class RBDocumentWindowDelegate : public platform::WindowController {
public:
    enum Mode : qint64 { PreviewMode = 1, DesignMode = 2 };
    // Return codes of an alert: the first button, the second, the third.
    enum AlertReturn : qint64 {
        AlertFirstButtonReturn = 1000,
        AlertSecondButtonReturn = 1001,
        AlertThirdButtonReturn = 1002
    };

    virtual qint64 mode() const { return DesignMode; }
    // Stores the flag; entering preview mode clears it.
    virtual void shouldAddQUOMLabelControls(bool add) { }
    // Refreshes the active mode after a change of the document.
    virtual void setupForDocument() { }
    // Redraws the graphic on that page's canvas when drawing to the screen.
    virtual void invalidateGraphic(const RBGraphic* graphic, qint64 page) { }
    virtual void refreshWindow() { }
    // Design mode deselects every graphic; preview mode closes the label editor.
    virtual void deselectAll() { }
    // Whether the design's texts hold an activity merge field.
    virtual bool isActivityReport() const { return false; }
    // The print sheet has ended.
    virtual void printOpDidRun() { }
    // Puts the canvases' page rectangles at their origin, or lays them out again.
    virtual void repositionGraphicsIfNeccessary() { }
    // Exchanges width with height, rows with columns, top with left margin and
    // horizontal with vertical spacing in the layout record.
    virtual void swapDimensionsInDict(QVariantMap& layout);
    // Lays a blank layout out from the record and gives it to the document.
    virtual void chooseBlankLayout(const QVariantMap& layout, bool includesLabelType, qint64 projectType,
        bool isVertical, bool isNewDocument)
    {
    }
    // Linked text flow, design mode: adds a flow page at the end, or removes a page.
    virtual void multitextAddPage() { }
    virtual void multitextRemovePageAtIndex(qint64 page) { }
    // Linked text flow, preview mode: passed on to the preview's renderer.
    virtual void setTextOverflow(bool overflow) { }
    virtual void setTextUnderflow(bool underflow) { }
    // Curve-making mode.
    virtual bool bezierMode() const { return false; }
    virtual void setBezierMode(bool on) { }
    // Shows the alert as a sheet; didEnd receives the return code of the button.
    virtual void beginAlertSheet(const RBDocumentAlert& alert, std::function<void(qint64 returnCode)> didEnd)
    {
    }
};
