// One installed printer: its name and, when the system knows it, its type
// (make and model).
#pragma once

#include <QString>

namespace platform {

class Printer {
public:
    Printer() = default;
    Printer(QString name, QString type)
        : _name(std::move(name))
        , _type(std::move(type))
    {
    }

    const QString& name() const { return _name; }
    const QString& type() const { return _type; }
    // No printer: the system's default is used.
    bool isNull() const { return _name.isEmpty(); }

    bool operator==(const Printer& other) const = default;

private:
    QString _name;
    QString _type;
};

} // namespace platform
