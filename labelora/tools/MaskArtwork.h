// The masks of the application's mask library, drawn from geometry: soft
// vignettes, then shapes (stars, polygons, hearts, flowers, stamps, bursts,
// arrows and others), then ragged frames. White shows the picture.
#pragma once

#include <QImage>
#include <QList>
#include <QString>

struct MaskArtwork {
    QString name;
    qint64 defaultSoftness = 0;
    QImage mask;
    QImage thumbnail;
};

// Every mask in library order; the mask pictures are side x side pixels.
QList<MaskArtwork> drawMaskArtwork(int side, int thumbnailSide);
