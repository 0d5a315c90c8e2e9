// The description line of a design in design mode: its project and paper
// maker, and its card stock.
#include "labelora/canvas/RBEditController.h"

#include "labelora/model/RBDocument.h"

#include "platform/foundation/StringTable.h"

#include <functional>

namespace {

// The new-design wizard's name of a project type, installed by the application.
std::function<QString(qint64)>& projectNamer()
{
    // Being local to the function, the namer exists from the first call on, whichever source file
    // makes it. It is empty until one is installed.
    static std::function<QString(qint64)> namer;
    return namer;
}

QString miscellaneous(const QString& key)
{
    return platform::localizedString(key, QStringLiteral("Miscellaneous"));
}

} // namespace

// One namer serves all controllers, and a later call replaces the earlier one.
void RBEditController::setProjectNameForType(std::function<QString(qint64)> namer)
{
    projectNamer() = std::move(namer);
}

void RBEditController::selectedManufacturerName(QString& manufacturerName, QString& cardStockName) const
{
    // Both results are cleared first, so without a document the caller gets empty strings and not
    // its old values.
    manufacturerName.clear();
    cardStockName.clear();
    const RBDocument* doc = document();
    if (!doc)
        return;
    const QVariantMap project = doc->projectDescription();
    QString name;
    // ProjectType wins over ProjectTypeName whenever it is present. If no namer is installed or it
    // gives no name, the layout below decides.
    if (project.contains(QStringLiteral("ProjectType")))
        name = projectNamer() ? projectNamer()(project.value(QStringLiteral("ProjectType")).toLongLong())
                              : QString();
    else
        name = project.value(QStringLiteral("ProjectTypeName")).toString();

    if (!name.isEmpty()) {
        const QString maker = project.value(QStringLiteral("ManufacturerName")).toString();
        // A name of Cards with the maker Smith gives "Cards - Smith". Both values go in at one
        // pass, so a percent sign in the name is left as it is.
        manufacturerName = maker.isEmpty() ? name : QStringLiteral("%1 - %2").arg(name, maker);
        cardStockName = project.value(QStringLiteral("CardStockName")).toString();
        return;
    }
    const QVariantMap& layout = doc->dimensionInfo();
    // A missing type reads as 0 and counts as a label. Types 5 and 6 are envelopes, 7 and 8
    // letterheads, and a higher one leaves the manufacturer name empty.
    const qint64 labelType = layout.value(QStringLiteral("labelType")).toLongLong();
    if (labelType <= 4)
        manufacturerName = miscellaneous(QStringLiteral("Label"));
    else if (labelType <= 6)
        manufacturerName = miscellaneous(QStringLiteral("Envelope"));
    else if (labelType <= 8)
        manufacturerName = miscellaneous(QStringLiteral("Letterhead"));
    // A design made from a template names the maker's sheet its layout came from.
    const QString maker = layout.value(QStringLiteral("paperManufacturer")).toString();
    // Maker and code are both needed, so a layout with just one of them is shown as a custom size.
    const QString code = layout.value(QStringLiteral("paperCode")).toString();
    if (!maker.isEmpty() && maker != QLatin1String("QUOM") && !code.isEmpty())
        cardStockName = QStringLiteral("%1 %2").arg(maker, code);
    else
        cardStockName = miscellaneous(QStringLiteral("Custom size"));
}
