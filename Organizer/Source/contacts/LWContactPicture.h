// A contact's picture from an image file: pictures larger than 256 points on
// a side shrink to fit 256 × 256, keeping their proportions.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <optional>

class LWContactPicture {
public:
    static constexpr int maximumSide = 256;

    static QSize scaledSize(QSize size);
    // The picture's data as a contact keeps it; none when the file is no readable image.
    static std::optional<QByteArray> imageDataFromFile(const QString& path);
};
