// A PDF document shown as its pages one below the other in a scroll area, at
// an observable scale, each page rendered by poppler for the scale shown.
#pragma once

#include <QByteArray>
#include <QRectF>
#include <QScrollArea>
#include <QSizeF>

#include <memory>

namespace platform {

class PDFView : public QScrollArea {
    Q_OBJECT
    Q_PROPERTY(double scaleFactor READ scaleFactor WRITE setScaleFactor NOTIFY scaleFactorChanged)
public:
    static constexpr double minimumScaleFactor = 0.1;
    static constexpr double maximumScaleFactor = 10;
    // Space around and between the pages, in view pixels.
    static constexpr int pageGap = 8;

    explicit PDFView(QWidget* parent = nullptr);
    ~PDFView() override;

    // Shows the document in the data; false, showing none, for data that
    // holds no readable PDF (empty data shows none and is true).
    bool setDocumentData(const QByteArray& data);
    bool hasDocument() const;
    int pageCount() const;
    // In points; empty outside the pages.
    QSizeF pageSize(int index) const;

    double scaleFactor() const { return _scaleFactor; }
    // Clamped to [minimumScaleFactor, maximumScaleFactor].
    void setScaleFactor(double factor);

    // The widget that holds the pages inside the scroll area.
    QWidget* documentView() const;
    // The part of the document view in sight, in its coordinates.
    QRect documentVisibleRect() const;
    // Scrolls the least that brings the rectangle (document view coordinates) into sight.
    void scrollRectToVisible(const QRect& rect);

signals:
    void scaleFactorChanged(double factor);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Pages;
    Pages* _pages;
    double _scaleFactor = 1;
};

} // namespace platform
