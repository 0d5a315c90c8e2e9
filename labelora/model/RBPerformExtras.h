// Calling one operation once for each element of a collection.
#pragma once

#include <QList>
#include <QSet>

#include <functional>

// Calls the operation with each element of the array, from the first to the
// last; nothing is collected.
template <typename Operation, typename T>
void performSelectorWithEachObjectInArray(Operation&& operation, const QList<T>& array)
{
    for (qsizetype i = 0; i < array.size(); ++i)
        std::invoke(operation, array[i]);
}

// The same over the elements of the set, in the set's order.
template <typename Operation, typename T>
void performSelectorWithEachObjectInSet(Operation&& operation, const QSet<T>& set)
{
    performSelectorWithEachObjectInArray(std::forward<Operation>(operation), set.values());
}
