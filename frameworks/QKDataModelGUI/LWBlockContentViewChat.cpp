// The chat block.
#include "frameworks/QKDataModelGUI/LWBlockContentViewChat.h"

#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWBlockLabels.h"

#include "platform/appkit/PopUpButton.h"

// Spreads one list of rows over several chat service properties, so a row's service is the
// property its entry is stored under. The service number is a position in serviceProperties, and
// the names, the pop-up tags and the template's numbers must keep that same order. Choosing
// another service moves the entry from one property to another and rebuilds the rows.
LWBlockContentViewChat::LWBlockContentViewChat(QObject* parent)
    : LWBlockContentViewMultiValue(LWBlockLabels::ChatBlock, QKIMAIMProperty, parent)
{
}

const QStringList& LWBlockContentViewChat::serviceProperties()
{
    static const QStringList properties
        = { QKIMAIMProperty, QKIMICQProperty, QKIMJabberProperty, QKIMMSNProperty, QKIMYahooProperty };
    return properties;
}

QStringList LWBlockContentViewChat::serviceNames()
{
    return { QStringLiteral("AIM"), QStringLiteral("ICQ"), QStringLiteral("Jabber"), QStringLiteral("MSN"),
        QStringLiteral("Yahoo") };
}

QString LWBlockContentViewChat::propertyForNewEntry(const QVariant& templateElement) const
{
    // A plain label, as addRow passes, names no service and falls to the first one. So does a
    // number outside the list, such as 5, and a map without the key reads as 0.
    if (templateElement.typeId() == QMetaType::QVariantMap) {
        const int service = templateElement.toMap().value(QStringLiteral("service")).toInt();
        if (service >= 0 && service < serviceProperties().size())
            return serviceProperties().at(service);
    }
    return serviceProperties().first();
}

int LWBlockContentViewChat::serviceAtRow(int row) const
{
    return row >= 0 && row < numberOfRows() ? int(serviceProperties().indexOf(rows()[row].property)) : -1;
}

void LWBlockContentViewChat::setServiceAtRow(int row, int service)
{
    if (row < 0 || row >= numberOfRows() || service < 0 || service >= serviceProperties().size()
        || !isEditable())
        return;
    const QString from = rows()[row].property;
    const QString to = serviceProperties().at(service);
    if (from == to)
        return;
    QKMultiValue source = multiValueForProperty(from);
    const int index = source.indexForIdentifier(rows()[row].identifier);
    // The value and label are copied before the removal, since the index means nothing afterwards.
    // The number of entries stays the same, so rebuildRows keeps the pop-up whose action is
    // running.
    QKMultiValue target = multiValueForProperty(to);
    target.addValue(source.valueAtIndex(index), source.labelAtIndex(index));
    source.removeValueAndLabelAtIndex(index);
    storeMultiValue(from, source);
    storeMultiValue(to, target);
    rebuildRows();
}

void LWBlockContentViewChat::rowWasMade(int row)
{
    auto* services = new platform::PopUpButton(false, view());
    services->setObjectName(QStringLiteral("service"));
    const QStringList names = serviceNames();
    for (int service = 0; service < names.size(); ++service)
        services->addItemWithTitle(names.at(service), service);
    // Columns 0 to 3 hold the base row's controls.
    addRowWidget(row, services, 4);
    services->setAction([this, services](QAction* item) {
        setServiceAtRow(rowOfWidget(services), int(platform::menuItemTag(item)));
    });
}

void LWBlockContentViewChat::rowWasFilled(int row)
{
    // The first extra is the pop-up that rowWasMade added; the row's property is known only now.
    if (auto* services = dynamic_cast<platform::PopUpButton*>(rows()[row].extras.value(0).data()))
        services->selectItemWithTag(serviceAtRow(row));
}
