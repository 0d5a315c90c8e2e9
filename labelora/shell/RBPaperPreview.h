// The wizard's paper preview: a small picture of the chosen sheet with its
// labels, or of a disc sheet with its discs, inserts and spines.
#pragma once

#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QVariantMap>

namespace rbpreview {

constexpr double sheetScale = 0.222222;
constexpr double envelopeScale = 0.15;

// The sheet (a record in points) on its paper; envelopes show the bare paper.
QImage createPreviewImage(const QVariantMap& points, bool isEnvelope);
// A disc sheet from its stored record (labels in millimetres).
QImage createDiscPreviewImage(const QVariantMap& record);
// The rounded rectangle of the wizard's previews.
QPainterPath roundedRectWithRect(const QRectF& rect, double cornerRadius);

// Where the first label of a sheet preview lies, for probes.
QRectF firstLabelRect(const QVariantMap& points, bool isEnvelope);

} // namespace rbpreview
