// Named images of a deliverable: "<name>.svg" (rendered at its own size) or
// "<name>.png" in a resources folder, loaded on first use and kept.
#pragma once

#include <QHash>
#include <QImage>
#include <QString>

namespace platform {

class ImageResources {
public:
    // The resources of the running program: the folder registered with
    // setResourceFolder, else the main bundle's resources.
    static ImageResources& sharedResources();

    explicit ImageResources(const QString& folder = {});

    // Changes the folder and forgets the images loaded so far.
    void setResourceFolder(const QString& folder);
    QString resourceFolder() const;

    // The file for the name: the name with ".svg", else with ".png"; a name
    // that carries one of those extensions is taken as the file name. Names
    // that reach outside the folder (path separators, leading dots) give an
    // empty string, as does a missing file.
    QString pathForImageNamed(const QString& name) const;
    // The image, at pixelRatio pixels per point (an SVG is rendered that much
    // finer; a PNG is taken from "<name>@2x.png" when that exists and the ratio
    // is above 1). A null image when there is no such resource or it does not load.
    QImage imageNamed(const QString& name, double pixelRatio = 1.0);

private:
    QString _folder;
    bool _useMainBundle;
    QHash<QString, QImage> _cache;
};

// The shared resources' image of that name.
QImage imageNamed(const QString& name, double pixelRatio = 1.0);

}  // namespace platform
