/*
 * Forwards logging, process counts and property-list writing to the platform layer, and looks up
 * the selected object of a pop-up menu itself.
 */
#include "frameworks/RUDazizodazi/ObjectExtras.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Processes.h"
#include "platform/foundation/PropertyList.h"

void requestConcreteImplementationForSelector(const QString& className, const QString& selector)
{
    platform::logError(QStringLiteral("%1 is abstract: a subclass must implement %2").arg(className, selector));
}

int numberOfRunningProcessesWithName(const QString& name, uid_t uid)
{
    return platform::numberOfRunningProcessesWithName(name, uid);
}

QVariant representedObjectOfSelectedItem(const PopUpItems& items)
{
    const qsizetype index = items.selectedIndex;
    // An index past the end answers like -1: with two objects, index 2 gives an invalid QVariant
    // instead of reading beyond the list.
    return index >= 0 && index < items.representedObjects.size() ? items.representedObjects[index] : QVariant();
}

bool writeToURL(const QVariantMap& dictionary, const QString& path, platform::Error* error)
{
    return platform::writePropertyListToFile(dictionary, path, platform::PropertyListFormat::XML, error);
}
