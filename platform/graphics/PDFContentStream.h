// The operators of one PDF page's content: numbers written short (no
// trailing zeros), paths, colours, state, text and painting operators.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QPainterPath>
#include <QTransform>

namespace platform {

class PDFContentStream {
public:
    // Numbers with at most that many decimals.
    void number(double value, int decimals = 3);
    void matrix(const QTransform& t);
    void op(const char* text) { _data.append(text).append('\n'); }
    void raw(const QByteArray& bytes) { _data.append(bytes); }
    void raw(const char* bytes, qsizetype length) { _data.append(bytes, length); }
    // A two-byte code as hexadecimal string, <0041>.
    void hexCode(quint32 code);
    void name(const QByteArray& resourceName);

    void save() { op("q"); }
    void restore() { op("Q"); }
    void concat(const QTransform& t);

    // The path mapped through t (points rounded to decimals).
    void path(const QPainterPath& path, const QTransform& t, int decimals = 2);
    void rect(const QRectF& r, int decimals = 2);
    void fill(Qt::FillRule rule) { op(rule == Qt::OddEvenFill ? "f*" : "f"); }
    void clip(Qt::FillRule rule) { op(rule == Qt::OddEvenFill ? "W* n" : "W n"); }

    void fillColor(const QColor& color);
    void strokeColor(const QColor& color);

    const QByteArray& data() const { return _data; }
    bool isEmpty() const { return _data.isEmpty(); }
    void clear() { _data.clear(); }

private:
    void point(const QPointF& p, int decimals);
    // A grey in one number with its grey operator, any other colour in three.
    void colorOperator(const QColor& color, const char* grayOp, const char* rgbOp);

    QByteArray _data;
};

} // namespace platform
