// The person table's name text: which part of it is the sort key drawn in
// bold, found from the side the sort setting says.
#pragma once

#include "frameworks/QKDataModel/QKPerson.h"

#include <QPoint>
#include <QString>

#include <optional>

class LWContactNameFormatting {
public:
    // The start and length of the bold part in the text, or none.
    static std::optional<QPoint> boldSortKeyRange(const QString& text, const QKPerson& person, qint32 sortBy);
};
