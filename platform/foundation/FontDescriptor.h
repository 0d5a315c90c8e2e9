// A font as archives carry it: its name and size in points.
#pragma once

#include <QMetaType>
#include <QString>

namespace platform {

struct FontDescriptor {
    QString name;
    double pointSize = 0;

    friend bool operator==(const FontDescriptor&, const FontDescriptor&) = default;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::FontDescriptor)
