// A PDF note: one page (two side by side in the two-up modes) at the note's
// magnification, with page and zoom buttons. Pages render when shown, so a
// long document opens as fast as a short one.
#pragma once

#include "frameworks/QKQTKit/QKBrowserView.h"

#include <memory>

class QLabel;
class QPushButton;

namespace Poppler {
class Document;
}

class QKPDFBrowserView : public QKBrowserView {
    Q_OBJECT
public:
    // The display modes: single page, continuous, two-up, two-up continuous.
    enum DisplayMode { SinglePage = 0, SinglePageContinuous = 1, TwoUp = 2, TwoUpContinuous = 3 };

    explicit QKPDFBrowserView(QWidget* parent = nullptr);
    ~QKPDFBrowserView() override;

    bool hasDocument() const { return _document != nullptr; }
    int pageCount() const;
    // Pages count from 0; out of range values are clamped.
    void setPage(int page);
    int page() const { return _page; }
    void setDisplayMode(int mode);
    int displayMode() const { return _displayMode; }
    QByteArray PDFData() const { return _pdfData; }
    // Every page's text, one page per paragraph.
    QString PDFText() const;
    QLabel* pageLabel() const { return _pageImage; }

protected:
    void reload() override;

private:
    void showPage();

    std::unique_ptr<Poppler::Document> _document;
    QByteArray _pdfData;
    QLabel* _pageImage;
    QLabel* _pageNumber;
    QPushButton* _previous;
    QPushButton* _next;
    int _page = 0;
    int _displayMode = SinglePage;
};
