// Private note encryption with libsodium.
#include "frameworks/QKDataModel/QKNoteCipher.h"

#include "frameworks/QKDataModel/QKNote.h"

#include <QCoreApplication>

#include <sodium.h>

// Turns a password into a key and uses it to seal note contents into one byte string that carries
// its own salt and nonce. Both factories start libsodium, then set the salt, fresh or taken from
// the sealed data, and only then derive the key, so a cipher they hand out has both and `seal` and
// `open` rely on that. The salt stays the same for the cipher's life. Failures fill the error and
// answer null or false.
const QString QKNoteCipherErrorDomain = QStringLiteral("QKNoteCipherErrorDomain");

namespace {

// Serves both as the format mark and as the additional data of the encryption, so changing it
// makes notes sealed earlier unreadable.
const QByteArray sealedNoteMagic("QKPN1");
constexpr qsizetype sealedNoteSaltSize = crypto_pwhash_SALTBYTES;
constexpr qsizetype sealedNoteNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
// The 5 is the length of the magic; with a 16-byte salt and a 24-byte nonce the header takes 45
// bytes.
constexpr qsizetype sealedNoteHeaderSize = 5 + sealedNoteSaltSize + sealedNoteNonceSize;

platform::Error noteCipherError(QKNoteCipherErrorCode code, const char* text)
{
    return platform::Error::withDescription(
        QKNoteCipherErrorDomain, code, QCoreApplication::translate("QKNoteCipher", text));
}

bool noteCipherReady(platform::Error* error)
{
    // sodium_init answers 1 when the library is already set up, so only a negative result is a
    // failure. The static keeps the first result for the rest of the process.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        platform::setError(error,
            noteCipherError(QKNoteCipherUnavailable, "Private notes cannot be opened on this computer."));
    return ready;
}

} // namespace

QKNoteCipher::QKNoteCipher() = default;

QKNoteCipher::~QKNoteCipher()
{
    if (_key)
        sodium_free(_key);
}

// Needs `_salt` filled to its full size first, since crypto_pwhash reads a fixed number of bytes
// through the raw pointer.
bool QKNoteCipher::deriveKey(const QString& password, platform::Error* error)
{
    if (password.isEmpty()) {
        platform::setError(error, noteCipherError(QKNoteCipherEmptyPassword, "Please enter a password."));
        return false;
    }
    _key = static_cast<unsigned char*>(sodium_malloc(crypto_aead_xchacha20poly1305_ietf_KEYBYTES));
    QByteArray secret = password.toUtf8();
    // The limits and the algorithm are not stored in the sealed data: changing them gives another
    // key for the same password and locks existing notes. A failed allocation counts as a failed
    // hash.
    const int failed = _key
        ? crypto_pwhash(_key, crypto_aead_xchacha20poly1305_ietf_KEYBYTES, secret.constData(),
            quint64(secret.size()), reinterpret_cast<const unsigned char*>(_salt.constData()),
            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
            crypto_pwhash_ALG_ARGON2ID13)
        : -1;
    // Comes before the failure test so that the UTF-8 copy of the password is wiped on either
    // outcome.
    sodium_memzero(secret.data(), size_t(secret.size()));
    if (failed) {
        platform::setError(
            error, noteCipherError(QKNoteCipherUnavailable, "Not enough memory to open the private note."));
        return false;
    }
    return true;
}

std::unique_ptr<QKNoteCipher> QKNoteCipher::cipherWithNewPassword(
    const QString& password, platform::Error* error)
{
    if (!noteCipherReady(error))
        return nullptr;
    std::unique_ptr<QKNoteCipher> cipher(new QKNoteCipher);
    cipher->_salt.resize(sealedNoteSaltSize);
    randombytes_buf(cipher->_salt.data(), size_t(sealedNoteSaltSize));
    if (!cipher->deriveKey(password, error))
        return nullptr;
    return cipher;
}

std::unique_ptr<QKNoteCipher> QKNoteCipher::cipherOpening(
    const QByteArray& sealed, const QString& password, QByteArray* clear, platform::Error* error)
{
    if (!noteCipherReady(error))
        return nullptr;
    // Checked before the salt is cut out, so that the salt has its full length.
    if (!isSealed(sealed)) {
        platform::setError(error, noteCipherError(QKNoteCipherDamagedData, "The private note is damaged."));
        return nullptr;
    }
    std::unique_ptr<QKNoteCipher> cipher(new QKNoteCipher);
    cipher->_salt = sealed.mid(sealedNoteMagic.size(), sealedNoteSaltSize);
    // The trial opening is what proves the password, because deriving a key succeeds for a wrong
    // one too.
    if (!cipher->deriveKey(password, error) || !cipher->open(sealed, clear, error))
        return nullptr;
    return cipher;
}

bool QKNoteCipher::isSealed(const QByteArray& data)
{
    // The smallest sealed form is 45 + 16 = 61 bytes, the header and the tag of empty contents;
    // `open` relies on this for its offsets and sizes.
    return data.startsWith(sealedNoteMagic)
        && data.size() >= sealedNoteHeaderSize + qsizetype(crypto_aead_xchacha20poly1305_ietf_ABYTES);
}

QByteArray QKNoteCipher::seal(const QByteArray& clear) const
{
    QByteArray sealed = sealedNoteMagic + _salt;
    QByteArray nonce(sealedNoteNonceSize, Qt::Uninitialized);
    randombytes_buf(nonce.data(), size_t(nonce.size()));
    sealed += nonce;
    const qsizetype header = sealed.size();
    // Leaves room for the tag: 10 clear bytes give 45 + 10 + 16 = 71.
    sealed.resize(header + clear.size() + qsizetype(crypto_aead_xchacha20poly1305_ietf_ABYTES));
    unsigned long long length = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(reinterpret_cast<unsigned char*>(sealed.data() + header),
        &length, reinterpret_cast<const unsigned char*>(clear.constData()), quint64(clear.size()),
        reinterpret_cast<const unsigned char*>(sealedNoteMagic.constData()), quint64(sealedNoteMagic.size()),
        nullptr, reinterpret_cast<const unsigned char*>(nonce.constData()), _key);
    sealed.resize(header + qsizetype(length));
    return sealed;
}

bool QKNoteCipher::open(const QByteArray& sealed, QByteArray* clear, platform::Error* error) const
{
    // Another salt means another key, so such data is refused before decryption is tried.
    if (!isSealed(sealed) || sealed.mid(sealedNoteMagic.size(), sealedNoteSaltSize) != _salt) {
        platform::setError(error, noteCipherError(QKNoteCipherDamagedData, "The private note is damaged."));
        return false;
    }
    const auto* nonce = reinterpret_cast<const unsigned char*>(
        sealed.constData() + sealedNoteMagic.size() + sealedNoteSaltSize);
    const auto* body = reinterpret_cast<const unsigned char*>(sealed.constData() + sealedNoteHeaderSize);
    const qsizetype bodySize = sealed.size() - sealedNoteHeaderSize;
    QByteArray opened(bodySize, Qt::Uninitialized);
    unsigned long long length = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(opened.data()), &length,
            nullptr, body, quint64(bodySize),
            reinterpret_cast<const unsigned char*>(sealedNoteMagic.constData()),
            quint64(sealedNoteMagic.size()), nonce, _key)
        != 0) {
        // A failed tag check cannot tell a wrong key from altered bytes, so both end here.
        platform::setError(error, noteCipherError(QKNoteCipherWrongPassword, "The password is not correct."));
        return false;
    }
    opened.resize(qsizetype(length));
    // With a null `clear` the call only checks that the data opens.
    if (clear)
        *clear = opened;
    return true;
}

void QKNoteCipher::sealIntoNote(QKNote& note, const QByteArray& clear) const
{
    // Both search texts are emptied so that they keep no words of the contents now sealed.
    note.setContents(seal(clear));
    note.setSearchableContents(QString());
    note.setEncryptedSearchableContents(QString());
    note.setPrivate(true);
    note.setPrivateForConverter(true);
}
