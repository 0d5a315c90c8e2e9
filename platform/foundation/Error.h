// Errors as the system reports them: a domain, a code and user information
// that carries the localized description shown to the user.
#pragma once

#include <QString>
#include <QVariantMap>

namespace platform {

extern const QString LocalizedDescriptionKey;  // "NSLocalizedDescription"
extern const QString FilePathErrorKey;         // "NSFilePath"

class Error {
public:
    Error() = default;
    Error(QString domain, qint64 code, QVariantMap userInfo = {});
    // An error whose user information holds just the description.
    static Error withDescription(const QString& domain, qint64 code, const QString& description);

    const QString& domain() const { return _domain; }
    qint64 code() const { return _code; }
    const QVariantMap& userInfo() const { return _userInfo; }
    QVariantMap& userInfo() { return _userInfo; }
    // The description in the user information, or a generic text naming domain and code.
    QString localizedDescription() const;
    bool isNull() const { return _domain.isEmpty(); }

private:
    QString _domain;
    qint64 _code = 0;
    QVariantMap _userInfo;
};

// Stores the error where the caller asked for one; callers may pass nullptr.
inline void setError(Error* out, Error error)
{
    if (out)
        *out = std::move(error);
}

}  // namespace platform
