// Something that draws pages for printing or PDF output.
#pragma once

#include <QPainter>
#include <QRectF>
#include <QString>

namespace platform {

class PrintInfo;

class PageRenderer {
public:
    virtual ~PageRenderer() = default;

    // Told the operation's print info (its printer among it) before the
    // pages are counted.
    virtual void prepareForJob(const PrintInfo& info) { }

    virtual int pageCount() const = 0;
    // The part of the renderer's own coordinates (y downwards, points) that
    // page index (from 0) shows.
    virtual QRectF pageRect(int index) const = 0;
    // Draws page index; the painter maps rect, that page's rectangle, onto
    // the paper (clipped to the area between the margins, when it has any).
    virtual void drawPage(int index, QPainter& painter, const QRectF& rect) = 0;

    // Called once before the first page is drawn, and once after the last
    // (also when the job failed midway), so that a renderer that shows one
    // page at a time can put itself back.
    virtual void beginDocument() { }
    virtual void endDocument() { }
    // The job's name: the PDF's Title, the printer's document name.
    virtual QString jobTitle() const { return {}; }
    // Device units an inch of the output. A renderer that sets its text in
    // fonts of point sizes asks for 72, so that the page transform does not
    // scale that text a second time; one that draws its glyphs at their own
    // sizes keeps the default of 1,200, which keeps clips and pictures fine.
    virtual int outputResolution() const { return 1200; }
};

} // namespace platform
