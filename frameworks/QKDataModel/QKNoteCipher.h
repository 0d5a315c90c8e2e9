// The lock of a private note: a key made from the user's password with
// Argon2id and a random salt; contents sealed with XChaCha20-Poly1305 under
// a random nonce. The password itself is never kept; the key is wiped when
// the cipher goes.
#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QKNote;

extern const QString QKNoteCipherErrorDomain; // "QKNoteCipherErrorDomain"
enum QKNoteCipherErrorCode : qint64 {
    QKNoteCipherWrongPassword = 1,
    QKNoteCipherDamagedData = 2,
    QKNoteCipherEmptyPassword = 3,
    QKNoteCipherUnavailable = 4,
};

class QKNoteCipher {
public:
    ~QKNoteCipher();
    QKNoteCipher(const QKNoteCipher&) = delete;
    QKNoteCipher& operator=(const QKNoteCipher&) = delete;

    // A key with a fresh salt, for a note not yet encrypted.
    static std::unique_ptr<QKNoteCipher> cipherWithNewPassword(
        const QString& password, platform::Error* error);
    // The key of sealed data: made from the data's salt and opened with it;
    // a wrong password or damaged data answer none and fill the error.
    static std::unique_ptr<QKNoteCipher> cipherOpening(
        const QByteArray& sealed, const QString& password, QByteArray* clear, platform::Error* error);
    static bool isSealed(const QByteArray& data);

    // Magic, salt, nonce and the sealed bytes; a new nonce every time.
    QByteArray seal(const QByteArray& clear) const;
    bool open(const QByteArray& sealed, QByteArray* clear, platform::Error* error) const;

    // Stores the clear contents into a private note sealed, with no text
    // to search and the encrypted flag set.
    void sealIntoNote(QKNote& note, const QByteArray& clear) const;

private:
    QKNoteCipher();
    bool deriveKey(const QString& password, platform::Error* error);

    QByteArray _salt;
    unsigned char* _key = nullptr;
};
