// The digest of the plain text tells a wrong password from a right one.
#include "frameworks/RUDazizodazi/EncryptedPropertyList.h"

#include "platform/foundation/FileOperations.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyListValues.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QtEndian>

namespace {

const QByteArray magic("RUDZPLE1");
constexpr qsizetype saltLength = 16;
constexpr qsizetype digestLength = 32;
// The 8 is the length of the magic, which makes a header of 8 + 16 + 32 = 56 bytes; a magic of
// another length needs a change here too.
constexpr qsizetype headerLength = 8 + saltLength + digestLength;

// XOR undoes itself, so this one function both enciphers and deciphers, provided the password and
// salt are the same both times.
QByteArray xorWithKeystream(const QByteArray& data, const QString& password, const QByteArray& salt)
{
    const QByteArray key = password.toUtf8();
    QByteArray out = data;
    quint32 block = 0;
    for (qsizetype offset = 0; offset < out.size(); offset += digestLength, ++block) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(key);
        hash.addData(salt);
        // A fixed byte order makes the keystream the same on every machine, whatever its own
        // order.
        const quint32 bigEndian = qToBigEndian(block);
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(&bigEndian), sizeof bigEndian));
        const QByteArray stream = hash.result();
        // The last block may be used in part: for 40 bytes of data, block 1 gives just 8 of its 32
        // bytes.
        for (qsizetype i = 0; i < digestLength && offset + i < out.size(); ++i)
            out[offset + i] = char(out[offset + i] ^ stream[i]);
    }
    return out;
}

} // namespace

QByteArray encipheredPropertyListData(
    const QByteArray& plain, const QString& password, const QByteArray& salt)
{
    QByteArray fixedSalt = salt.left(saltLength);
    // A longer salt has been cut and a shorter one is filled up with zero bytes, because the
    // reader takes exactly 16 bytes. The keystream below must use this fixed salt, the one stored
    // in the file, or the text could not be read back.
    fixedSalt.append(QByteArray(saltLength - fixedSalt.size(), '\0'));
    return magic + fixedSalt + QCryptographicHash::hash(plain, QCryptographicHash::Sha256)
        + xorWithKeystream(plain, password, fixedSalt);
}

std::optional<QVariantList> arrayWithContentsOfEncryptedFile(const QString& path, const QString& password)
{
    platform::Error error;
    std::optional<QByteArray> read = platform::readRegularFile(path, maximumEncryptedFileSize, &error);
    if (!read) {
        // A path where nothing exists gives nullopt without a warning; a file that is there but
        // was not read is logged.
        if (QFileInfo::exists(path))
            platform::logWarning(
                QStringLiteral("the file %1 is refused: %2").arg(path, error.localizedDescription()));
        return std::nullopt;
    }
    QByteArray data = std::move(*read);
    // Data without the magic is taken for a plain property list, and the password is not looked
    // at.
    if (data.startsWith(magic)) {
        if (password.isEmpty()) {
            platform::logWarning(QStringLiteral("no password to open the enciphered file %1").arg(path));
            return std::nullopt;
        }
        // Exactly 56 bytes pass: that is the envelope of an empty plain text.
        if (data.size() < headerLength) {
            platform::logWarning(QStringLiteral("the enciphered file %1 is cut short").arg(path));
            return std::nullopt;
        }
        const QByteArray salt = data.mid(magic.size(), saltLength);
        const QByteArray digest = data.mid(magic.size() + saltLength, digestLength);
        QByteArray plain = xorWithKeystream(data.mid(headerLength), password, salt);
        // The digest covers the plain text, so it can be compared only after deciphering. Damaged
        // bytes fail here as well as another password does.
        if (QCryptographicHash::hash(plain, QCryptographicHash::Sha256) != digest) {
            platform::logWarning(QStringLiteral("wrong password for the enciphered file %1").arg(path));
            return std::nullopt;
        }
        data = std::move(plain);
    }
    // Plain and deciphered data meet here and are parsed alike; a root that is no array gives
    // nullopt without a warning.
    const QVariant root = platform::propertyListFromData(data);
    if (!platform::isList(root))
        return std::nullopt;
    return root.toList();
}
