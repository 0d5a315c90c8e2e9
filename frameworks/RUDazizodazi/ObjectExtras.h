// Small operations on objects, processes, pop-up menus and dictionaries.
#pragma once

#include "platform/foundation/Error.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <sys/types.h>

// Reports that the class leaves an operation to its subclasses: logs an
// "Error:" line naming both. The caller then returns its empty answer.
void requestConcreteImplementationForSelector(const QString& className, const QString& selector);

// How many processes of that name the user runs, the caller included.
int numberOfRunningProcessesWithName(const QString& name, uid_t uid);

// The items of a pop-up menu, each with the object it stands for, and which is selected.
struct PopUpItems {
    QVariantList representedObjects;
    qsizetype selectedIndex = -1;
};

// The selected item's object; invalid when nothing is selected.
QVariant representedObjectOfSelectedItem(const PopUpItems& items);

// The same for a combo box (currentIndex(), itemData(index) as in QComboBox).
template <typename PopUp>
    requires requires(const PopUp& popUp) { popUp.itemData(popUp.currentIndex()); }
QVariant representedObjectOfSelectedItem(const PopUp& popUp)
{
    const int index = popUp.currentIndex();
    return index < 0 ? QVariant() : popUp.itemData(index);
}

// Writes the dictionary to the file as an XML property list, replacing it
// in one step; false with an error when it cannot.
bool writeToURL(const QVariantMap& dictionary, const QString& path, platform::Error* error = nullptr);
