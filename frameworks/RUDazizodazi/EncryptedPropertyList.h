// Property-list files whose root is an array, read plain or from a light
// enciphered envelope. The envelope only keeps casual readers from the text:
// it is obfuscation, not protection, and its password is no secret.
//
// Envelope: the magic "RUDZPLE1", 16 bytes of salt, the SHA-256 digest of the
// plain text, then the plain text XOR a keystream whose 32-byte blocks are
// SHA-256(password in UTF-8, salt, block number as 4 bytes big-endian).
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantList>

#include <optional>

// The array of the file: any plain property list (XML, binary, old-style text)
// with an array root, or an enciphered one opened with the password. nullopt
// when the file cannot be read, holds no array, or is enciphered and the
// password is missing or wrong (the last two log a warning naming the file).
// Only a regular file of at most maximumEncryptedFileSize bytes is read: a
// device, a pipe or a larger file is refused at once with a warning naming it.
inline constexpr qint64 maximumEncryptedFileSize = qint64(64) << 20;
std::optional<QVariantList> arrayWithContentsOfEncryptedFile(const QString& path, const QString& password);

// The envelope of the plain data under the password and salt (16 bytes).
QByteArray encipheredPropertyListData(
    const QByteArray& plain, const QString& password, const QByteArray& salt);
