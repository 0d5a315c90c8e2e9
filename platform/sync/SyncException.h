// What the synchronisation service throws: a name and a reason, as the
// platform's exceptions carry them.
#pragma once

#include <QString>

#include <exception>
#include <string>

namespace platform {

// The name of the exception thrown when the service's store cannot be reached.
extern const QString NSObjectInaccessibleException; // "NSObjectInaccessibleException"
// The name of the exception thrown for a change or request the service refuses.
extern const QString SyncInvalidChangeException; // "ISyncInvalidChangeException"

class SyncException : public std::exception {
public:
    SyncException(QString name, QString reason);

    const QString& name() const { return _name; }
    const QString& reason() const { return _reason; }
    const char* what() const noexcept override { return _what.c_str(); }

private:
    QString _name;
    QString _reason;
    std::string _what;
};

} // namespace platform
