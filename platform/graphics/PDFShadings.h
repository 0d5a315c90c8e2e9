// The gradients of a PDF as shadings: each distinct linear or radial
// gradient of opaque colours once, in the resources every page shares,
// painted in the coordinates the gradient was given in.
#pragma once

#include <QByteArray>
#include <QHash>

class QGradient;

namespace platform {

class PDFShadings {
public:
    // The shading's name, or empty for a gradient a shading cannot show
    // (conical, repeated or reflected, translucent stops, object or device
    // coordinates).
    QByteArray nameForGradient(const QGradient& gradient);
    // The entries of the resources' /Shading dictionary.
    QByteArray resourceEntries() const { return _entries; }

private:
    QHash<QByteArray, QByteArray> _names;
    QByteArray _entries;
};

} // namespace platform
