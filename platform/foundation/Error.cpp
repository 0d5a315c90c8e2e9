/*
 * Builds errors from a domain, a code and a map of user information, and takes the text to show
 * from that map or composes it from domain and code.
 */
#include "platform/foundation/Error.h"

namespace platform {

const QString LocalizedDescriptionKey = QStringLiteral("NSLocalizedDescription");
const QString FilePathErrorKey = QStringLiteral("NSFilePath");

Error::Error(QString domain, qint64 code, QVariantMap userInfo)
    : _domain(std::move(domain)), _code(code), _userInfo(std::move(userInfo))
{
}

Error Error::withDescription(const QString& domain, qint64 code, const QString& description)
{
    return Error(domain, code, {{LocalizedDescriptionKey, description}});
}

QString Error::localizedDescription() const
{
    const QString text = _userInfo.value(LocalizedDescriptionKey).toString();
    // A missing key reads as an empty string, so it too leads to the generic text.
    if (!text.isEmpty())
        return text;
    return QStringLiteral("The operation couldn\u2019t be completed. (%1 error %2.)").arg(_domain).arg(_code);
}

}  // namespace platform
