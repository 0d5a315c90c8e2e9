// A text system for layout tests: a storage in a monospaced font, its layout
// manager (without background layout) and a chain of containers, with a
// delegate that records the completion callbacks.
#pragma once

#include "platform/text/Font.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/LayoutManagerDelegate.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <QFontMetricsF>
#include <QStringList>

#include <memory>
#include <vector>

namespace platform::testing {

inline Font monospacedFont()
{
    return Font::fontWithName(QStringLiteral("DejaVu Sans Mono"), 10);
}

inline QVariantMap monospacedAttributes()
{
    return { { FontAttributeName, monospacedFont().attributeValue() } };
}

// The advance of one character of the monospaced font.
inline double characterAdvance()
{
    return monospacedFont()
        .rawFont()
        .advancesForGlyphIndexes(monospacedFont().rawFont().glyphIndexesForString(QStringLiteral("a")))
        .value(0)
        .x();
}

// The advance of one character of the monospaced font at one point, unrounded.
inline double monospacedAdvancePerPoint()
{
    const QRawFont font = Font::fontWithName(monospacedFont().fontName(), 4096).rawFont();
    return font.advancesForGlyphIndexes(font.glyphIndexesForString(QStringLiteral("a"))).value(0).x() / 4096;
}

inline double lineHeight()
{
    return monospacedFont().defaultLineHeight();
}

class CompletionRecorder : public LayoutManagerDelegate {
public:
    void layoutManagerDidCompleteLayoutForTextContainer(
        LayoutManager& manager, TextContainer* container, bool atEnd) override
    {
        const int index = container ? manager.indexOfTextContainer(container) : -1;
        calls.append(QStringLiteral("%1%2").arg(index).arg(atEnd ? QStringLiteral(" end") : QString()));
    }
    QStringList calls;
};

struct TextSystem {
    explicit TextSystem(const QString& text, const std::vector<QSizeF>& sizes = {})
        : storage(std::make_shared<TextStorage>(text, monospacedAttributes()))
        , manager(std::make_shared<LayoutManager>())
    {
        manager->setBackgroundLayoutEnabled(false);
        manager->setDelegate(&recorder);
        for (const QSizeF& size : sizes)
            addContainer(size);
        storage->addLayoutManager(manager);
    }
    TextContainer* addContainer(const QSizeF& size)
    {
        auto container = std::make_shared<TextContainer>(size);
        manager->addTextContainer(container);
        return container.get();
    }
    TextContainer* container(int index) const { return manager->textContainers().at(index).get(); }

    std::shared_ptr<TextStorage> storage;
    std::shared_ptr<LayoutManager> manager;
    CompletionRecorder recorder;
};

// A container size that holds `characters` monospaced characters per line
// (padding included) and `lines` lines.
inline QSizeF sizeFor(double characters, double lines)
{
    return { 10 + characters * characterAdvance() + 0.01, lines * lineHeight() };
}

} // namespace platform::testing
