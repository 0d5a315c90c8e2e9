// A segmented control whose segments are stacked from top to bottom, each
// with an optional label; the alphabet bar beside the contact list.
#pragma once

#include "platform/appkit/ProbedRows.h"

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QTextDocument;

class LWVerticalSegmentedControl : public QWidget, public platform::ProbedRows {
public:
    static constexpr qsizetype NotFound = -1;

    explicit LWVerticalSegmentedControl(QWidget* parent = nullptr);

    unsigned segmentCount() const { return _numberOfSegments; }
    // Two or more; fewer is a programming error.
    void setSegmentCount(unsigned count);
    unsigned selectedSegment() const { return _selectedSegment; }
    void setSelectedSegment(unsigned segment);
    // A null string for a segment without label.
    QString labelForSegment(unsigned segment) const;
    // A null label clears it.
    void setLabel(const QString& label, unsigned segment);
    qsizetype segmentWithLabel(const QString& label) const;

    double heightForSegment(unsigned segment) const;
    QRectF frameForSegment(unsigned segment) const;
    qsizetype segmentAtPoint(const QPointF& point) const;

    // Sent on every mouse up of an enabled control.
    void setAction(std::function<void(LWVerticalSegmentedControl&)> action) { _action = std::move(action); }
    bool isMouseCurrentlyDown() const { return _mouseCurrentlyDown; }

    // The sample line that picks the label font size.
    static const QString sampleText;
    // The font of the labels: the system's, its small size where the sample
    // does not fit a segment, and smaller yet until it does.
    QFont labelFont() const;

    QList<platform::ProbedRow> probedRows() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double yLocationOfSegment(unsigned segment) const;
    void checkSegment(unsigned segment) const;
    void drawSegment(QPainter& painter, unsigned segment, const QFont& font) const;

    unsigned _numberOfSegments = 2;
    unsigned _selectedSegment = 0;
    QList<std::optional<QString>> _labelsForSegments;
    std::function<void(LWVerticalSegmentedControl&)> _action;
    bool _mouseCurrentlyDown = false;
};
