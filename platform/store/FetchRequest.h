// What a fetch asks for: the objects of one entity that meet a condition, in
// the order of its sort descriptors.
#pragma once

#include "platform/store/Predicate.h"

#include <QList>
#include <QString>

#include <optional>

namespace platform {

struct SortDescriptor {
    QString keyPath;
    bool ascending = true;
    // Case folded first (non-ASCII letters too), as TextFolding orders.
    bool ignoringCase = false;
};

struct FetchRequest {
    QString entityName;
    std::optional<Predicate> predicate;
    QList<SortDescriptor> sortDescriptors;
};

} // namespace platform
