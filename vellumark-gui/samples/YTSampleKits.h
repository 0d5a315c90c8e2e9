// Kits drawn by the program itself: the four sample kits the suite ships (a
// papers kit and three stamp kits) and kits of any size for tests and
// benchmarks. Pictures are drawn from a seed, so the same seed gives the same
// kit.
#pragma once

#include "Vellumark/source/Framework/VellumarkImage.h"
#include "Vellumark/source/Framework/VellumarkInfo.h"

#include "platform/foundation/Error.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

struct YTSampleImageSpec {
    QString name;
    QString type; // VKPaper, VKStamp, VKEmbellishment …
    QString subtype; // embellishments
    QString paperType; // papers: VKSolid, VKStriped or VKPlaid
    std::optional<qint64> numberOfPictures; // quick pages
    QStringList tags;
    QColor primary;
    QList<QColor> secondary;
};

struct YTSampleKitSpec {
    QString name;
    std::optional<QString> uuid; // a new one when none
    QString kitType;
    QString kitSize;
    QString designer;
    QString description;
    QStringList tags;
    QList<YTSampleImageSpec> images;
    int pixelSize = 64; // at most 1,200
    quint32 seed = 1;
};

// The four kits of the suite: "Labelora Papers", "Zivariv Orever", "Rezuder
// Adezuz" and "Tivarel Stamps".
QList<YTSampleKitSpec> labeloraSampleKits();

// A kit of count pictures cycling through papers, embellishments of several
// subtypes, stamps and quick pages, in the colours of the palette, with
// words from a small vocabulary as names and tags.
YTSampleKitSpec generatedKitSpec(const QString& name, const QString& designer, int count, quint32 seed);

// The kit's metadata, and its picture records without pictures.
std::shared_ptr<VellumarkInfo> sampleKitInfo(const YTSampleKitSpec& spec);
QList<std::shared_ptr<VellumarkImage>> sampleImageRecords(const YTSampleKitSpec& spec);

// Draws the pictures and writes the package at path (which must not exist).
bool writeSampleKit(const YTSampleKitSpec& spec, const QString& path, platform::Error* error = nullptr);
