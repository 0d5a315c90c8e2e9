/*
 * Defines the names of the service's exceptions and composes their text once, when the exception
 * is constructed, as "name: reason".
 */
#include "platform/sync/SyncException.h"

namespace platform {

const QString NSObjectInaccessibleException = QStringLiteral("NSObjectInaccessibleException");
const QString SyncInvalidChangeException = QStringLiteral("ISyncInvalidChangeException");

// The text is built from the members, not from the moved-from parameters, so _what has to stay
// declared after _name and _reason.
SyncException::SyncException(QString name, QString reason)
    : _name(std::move(name))
    , _reason(std::move(reason))
    , _what((_name + QStringLiteral(": ") + _reason).toStdString())
{
}

} // namespace platform
