// The registry of graphic classes by class name.
#include "labelora/model/RBGraphicFactory.h"

#include "labelora/model/RBGraphic.h"

#include <QHash>

namespace {

QHash<QString, RBGraphicFactory::Maker>& registry()
{
    static QHash<QString, RBGraphicFactory::Maker> makers {
        { QStringLiteral("RBGraphic"), [] { return std::make_shared<RBGraphic>(); } },
    };
    return makers;
}

} // namespace

void RBGraphicFactory::registerClass(const QString& className, Maker make)
{
    registry().insert(className, std::move(make));
}

std::shared_ptr<RBGraphic> RBGraphicFactory::makeGraphic(const QString& className)
{
    const QHash<QString, Maker>& makers = registry();
    auto found = makers.constFind(className);
    if (found == makers.constEnd())
        found = makers.constFind(QStringLiteral("RB") + className);
    return found == makers.constEnd() ? nullptr : (*found)();
}
