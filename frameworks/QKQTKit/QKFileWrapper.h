// A file's serialised wrapper, as file notes made from the open panel keep
// it: a keyed archive of the file's name, bytes and modification date (seconds
// since 1970). A
// dropped file's note keeps the bare bytes instead; `isWrapper` tells the two
// apart.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

class QKFileWrapper {
public:
    QString preferredFilename;
    QByteArray contents;
    QDateTime modificationDate;

    // None when the file cannot be read.
    static std::optional<QKFileWrapper> wrapperWithPath(const QString& path);
    QByteArray serializedRepresentation() const;
    // None for bytes that are not such a wrapper.
    static std::optional<QKFileWrapper> wrapperWithSerializedRepresentation(const QByteArray& data);
    static bool isWrapper(const QByteArray& data)
    {
        return wrapperWithSerializedRepresentation(data).has_value();
    }
};
