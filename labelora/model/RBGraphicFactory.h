// The graphic classes that an archive dictionary may name under "Class".
//
// Only classes registered here are ever made from file data; every
// built-in class is listed in the registry; others may register themselves.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <type_traits>

class RBGraphic;

class RBGraphicFactory {
public:
    using Maker = std::function<std::shared_ptr<RBGraphic>()>;

    // A second registration of a name replaces the first.
    static void registerClass(const QString& className, Maker make);
    template <typename T> static void registerClass(const QString& className)
    {
        static_assert(std::is_base_of_v<RBGraphic, T>, "only graphics are made from archives");
        registerClass(className, [] { return std::make_shared<T>(); });
    }

    // A new graphic with its defaults: of the class registered under the name,
    // else under "RB" followed by the name (older files leave the prefix out);
    // null when neither is registered.
    static std::shared_ptr<RBGraphic> makeGraphic(const QString& className);
};
