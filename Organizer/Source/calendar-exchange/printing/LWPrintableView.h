// A view that exists to be printed: every page is its whole frame, drawn
// again with the content it puts in place for that page.
#pragma once

#include "platform/appkit/PageRenderer.h"

#include <QWidget>

#include <memory>

class LWPrintableView : public QWidget {
    Q_OBJECT
public:
    explicit LWPrintableView(const QRectF& frame, QWidget* parent = nullptr);
    ~LWPrintableView() override = default;

    virtual int pageCount() const = 0;
    // Puts the content of page index (from 0) in place before it is drawn.
    virtual void beginPage(int index) = 0;
    // The job has ended: the first page's content is back.
    virtual void endDocument() = 0;
    virtual QString printJobTitle() const = 0;

    // The imageable area of the paper, origin (0, 0). Hosted views follow at
    // once: a view never shown gets its resize events only when drawn.
    virtual void setFrame(const QRectF& frame);
    QRectF frame() const { return QRectF(geometry()); }

    // Pages for a print operation; they draw this view while it lives.
    std::shared_ptr<platform::PageRenderer> pageRenderer();
};
