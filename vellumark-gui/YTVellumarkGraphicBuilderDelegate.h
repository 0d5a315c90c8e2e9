// What the kit browser asks of its host: to insert chosen images into the
// design, and to turn dragged or copied images into pasteboard data.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class YTVellumarkGraphicBuilderDelegate {
public:
    virtual ~YTVellumarkGraphicBuilderDelegate() = default;

    // Once per double-click in the graphics grid, with every selected image:
    // full paths, and each image's size in points in the platform's text form
    // ("{width, height}"). isPaper and isQuickPage hold only for one image of
    // that type.
    virtual void insertVellumarkFiles(
        const QStringList& paths, const QStringList& imageSizes, bool isPaper, bool isQuickPage)
        = 0;
    // The data to place on the pasteboard for a copy or a drag; pasteboardType
    // comes in empty and the builder sets it to the type of that data.
    virtual QByteArray pasteboardDataForFiles(const QStringList& paths, const QStringList& imageSizes,
        QString* pasteboardType, bool isPaper, bool isQuickPage)
        = 0;
};
