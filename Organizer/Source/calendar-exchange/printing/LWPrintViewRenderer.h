// The pages of a print view for a print operation: the view's whole frame
// per page, its content set page by page.
#pragma once

#include "platform/appkit/PageRenderer.h"

#include <QPointer>

class LWPrintableView;

class LWPrintViewRenderer : public platform::PageRenderer {
public:
    explicit LWPrintViewRenderer(LWPrintableView* view);

    int pageCount() const override;
    QRectF pageRect(int index) const override;
    void drawPage(int index, QPainter& painter, const QRectF& rect) override;
    void endDocument() override;
    QString jobTitle() const override;
    // The print views set their text in fonts of point sizes.
    int outputResolution() const override { return 72; }

private:
    QPointer<LWPrintableView> _view;
};
