// A kit in memory and its package on disk: a ".vellumark" folder holding
// contents.xml, the Images, Thumbnails and Thumbnails_Detailed folders and the
// side files (preview, designer portrait, licence documents, copyright text).
// While a kit is edited, picture files are staged in a private temporary
// package; saving builds the new package beside the old one and swaps it in,
// so a save that fails leaves the kit on disk as it was.
//
// A package is outside input: a file name or link in it that would lead
// outside the package is refused.
#pragma once

#include "Vellumark/source/Framework/VellumarkImage.h"
#include "Vellumark/source/Framework/VellumarkInfo.h"

#include "platform/foundation/Error.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <memory>

class VellumarkFile {
public:
    VellumarkFile();
    // Removes the temporary package.
    ~VellumarkFile();
    VellumarkFile(const VellumarkFile&) = delete;
    VellumarkFile& operator=(const VellumarkFile&) = delete;

    const std::shared_ptr<VellumarkInfo>& info() const { return _info; }
    void setInfo(const std::shared_ptr<VellumarkInfo>& info) { _info = info; }
    const QList<std::shared_ptr<VellumarkImage>>& objects() const { return _objectsArray; }
    void setObjects(const QList<std::shared_ptr<VellumarkImage>>& objects) { _objectsArray = objects; }
    const QString& tmpPath() const { return _tmpPath; }

    QString name() const;
    const QList<QVariantMap>& releases() const;
    void loadDefaults();
    void saveDefaults() const;
    // A release of now, version "1.0", not yet in the history.
    static QVariantMap createNewRelease();
    // The most pictures a kit may hold: far more than any kit has, short of a
    // hostile list that would take the library's memory and time.
    static constexpr qsizetype MaximumImages = 10'000;
    // The image records' file names in list order.
    QStringList filenames() const;

    // Reads the package into this object (meant for a fresh one): metadata,
    // image records with their thumbnails, preview and designer portrait.
    // Nothing changes when it fails.
    bool readFromURL(const QUrl& url, platform::Error* error = nullptr);
    // Reads the metadata and image records from the bytes of a contents.xml,
    // without pictures. Nothing changes when it fails.
    bool readContentsFromData(const QByteArray& data, platform::Error* error = nullptr);
    // Writes a package where nothing exists yet.
    bool writeToURLForNewFile(const QUrl& url, platform::Error* error = nullptr);
    // Saves the kit over its existing package.
    bool writeToURLForExistingFile(const QUrl& url, platform::Error* error = nullptr);

    // Stage a record's picture files in, or take them out of, the temporary
    // package. The image list is the caller's to change.
    void addImage(VellumarkImage& image);
    void updateImage(VellumarkImage& image);
    void removeImage(const VellumarkImage& image);

    // A file name that no file of the kit uses yet ("leaf-1.png" for "leaf.png").
    QString nameForImage(const QString& name) const;
    // Gives the record its full picture from the temporary package or the
    // package; true when it has one afterwards.
    bool loadImageForObject(VellumarkImage& image, const QUrl& url);
    static QImage loadImageAtPath(const QString& path);

    // Steps of the operations above.
    static bool createPackageAtPath(const QString& path, platform::Error* error = nullptr);
    bool temporaryFileExists() const;
    bool createTemporaryFileIfNeeded();
    void removeTemporaryFile();
    bool saveImageToTemporaryFile(const QImage& image, const QString& name, const QString& folder);
    bool deleteImageFromTemporaryFile(const QString& name, const QString& folder);
    bool moveImagesFromTempFileFolder(
        const QString& folder, const QUrl& url, platform::Error* error = nullptr);
    bool deleteUnreferencedImagesFromURL(const QUrl& url, platform::Error* error = nullptr);
    bool writeContentsToURL(const QUrl& url, platform::Error* error = nullptr);
    bool writePreviewImageFile(const QUrl& url, platform::Error* error = nullptr);
    bool writeDesignerImageFile(const QUrl& url, platform::Error* error = nullptr);
    bool writeLicenseFile(const QUrl& url, platform::Error* error = nullptr);
    bool writeLicenseImageFile(const QUrl& url, platform::Error* error = nullptr);
    bool writeCopyrightFile(const QUrl& url, platform::Error* error = nullptr);
    // Every file name of the records, thumbnails included, without repeats
    // (ignoring letter case).
    QStringList allImageFilenames() const;
    // Whether the array holds the string, ignoring letter case.
    static bool array(const QStringList& array, const QString& string);

private:
    bool writeSideFiles(const QUrl& url, platform::Error* error);
    bool writePictureFile(const QUrl& url, const QString& chosenPath, const QImage& current,
        const QString& baseName, const QStringList& names, platform::Error* error);
    bool writeLicenseResource(const QUrl& url, const QString& type, platform::Error* error);
    bool hasUnsafeName(platform::Error* error) const;

    std::shared_ptr<VellumarkInfo> _info;
    QList<std::shared_ptr<VellumarkImage>> _objectsArray;
    QString _tmpPath;
};
