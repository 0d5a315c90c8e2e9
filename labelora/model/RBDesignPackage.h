// The design package format: document types and extensions, the three
// forms of "GraphicsList", the picture paths of design files, the size caps
// of entries, and the writer that puts a new package down entry by entry.
//
// A package comes from outside: its entries are read only as regular files
// inside it (never through a link that leads out), and picture paths in its
// dictionary name entries of the package only.
#pragma once

#include "labelora/model/RBGraphicsStore.h"

#include "platform/appkit/Document.h"
#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QSet>
#include <QStringList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

extern const QString RBLabelsDocumentType; // "QUOM Labels Format"
extern const QString RBEnvelopeDocumentType; // "QUOM Envelope Format"
extern const QString RBPageDocumentType; // "QUOM Page Format"
extern const QString RBContactListDocumentType; // "QUOM Contact List Format"
extern const QString RBActivityReportDocumentType; // "QUOM Activity Report Format"
extern const QString RBOldDocumentType; // "Labelora Format"
extern const QString RBWorkOrderDocumentType; // "Vantry Work Order"

class RBDesignPackage {
public:
    static const QString ContentsName; // "Contents.quomd"
    static const QString GraphicsListKey; // "GraphicsList"
    // The most that is read of a design's contents file and of one picture.
    static constexpr qint64 MaxContentsSize = 64 * 1024 * 1024;
    static constexpr qint64 MaxPictureSize = 256 * 1024 * 1024;

    // The types with their extensions; every type but the work order is written.
    static std::vector<platform::DocumentType> documentTypes();
    // The type of an extension; unknown extensions are labels.
    static QString documentTypeStringForExtension(const QString& extension);
    static bool isDesignType(const QString& type);

    // {"GraphicsList": pages of layers of graphic dictionaries}, or of the flat list.
    static QVariantMap dictionaryForGraphics(const RBGraphicsStore& pages);
    static QVariantMap dictionaryForGraphics(const RBLayer& graphics);
    // The property list in the data; nullopt and an error when it is not a dictionary.
    static std::optional<QVariantMap> dictionaryFromDocumentData(
        const QByteArray& data, platform::Error* error);
    static RBGraphicsList graphicsFromDocumentDictionary(const QVariantMap& dictionary);
    // The keys of graphic dictionaries that name picture files.
    static const QStringList& picturePathKeys();
    // The "GraphicsList" with change applied to each graphic dictionary, in any of its three forms.
    static QVariant withEachGraphicDictionary(
        const QVariant& graphicsList, const std::function<QVariantMap(const QVariantMap&)>& change);
    // The picture paths of every graphic dictionary of a "GraphicsList" as
    // entries of the package: the last path component joined with the
    // package, or alone without one. Paths of pictures not loaded yet go.
    static QVariant withPackagePicturePaths(const QVariant& graphicsList, const QString& packagePath);

    // The regular file of that name inside the package, reached through no
    // link that leads out of it and not above maxSize bytes; nullopt when
    // there is none.
    static std::optional<QByteArray> readEntry(
        const QString& packagePath, const QString& name, qint64 maxSize, platform::Error* error = nullptr);
    // An error of a damaged design, naming the file.
    static platform::Error corruptError(const QString& description, const QString& path);

    // Answers false to stop a write after the named entry, as a kill would (for tests).
    using WriteHook = std::function<bool(const QString& entryName)>;

    // Puts the entries of a new package down one after the other and stops
    // for good at the first failure.
    class Writer {
    public:
        Writer(QString packagePath, WriteHook hook)
            : _path(std::move(packagePath))
            , _hook(std::move(hook))
        {
        }

        bool hasEntry(const QString& name) const { return _names.contains(name); }
        // Each answers false once the write has stopped.
        bool addFile(const QString& name, const QByteArray& data);
        bool addFolder(const QString& name);
        // A symbolic link named name (inside a folder of the package) whose content is target.
        bool addLink(const QString& name, const QString& target);
        // True when every entry was written; else the error.
        bool finish(platform::Error* error) const;
        // Stops the write for good with the reason; answers false.
        bool fail(const platform::Error& reason);

    private:
        bool entryWritten(const QString& name);

        QString _path;
        WriteHook _hook;
        QSet<QString> _names;
        bool _stopped = false;
        platform::Error _error;
    };
};
