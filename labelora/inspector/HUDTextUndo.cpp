/*
 * Reads an attribute as runs, keeps them in an undo step and writes them back when that step is
 * performed. The order matters: the runs have to be read before the attribute changes, so
 * registration comes before the edit.
 */
#include "labelora/inspector/HUDTextUndo.h"

#include "platform/foundation/UndoManager.h"
#include "platform/text/TextStorage.h"

#include <QList>
#include <QVariant>

QList<HUDAttributeRun> attributeRuns(
    const platform::AttributedString& text, const QString& name, platform::Range range)
{
    QList<HUDAttributeRun> runs;
    text.enumerateAttribute(name, range, [&](const QVariant& value, platform::Range run, bool*) {
        runs.append({ run, value });
    });
    return runs;
}

void registerTextAttributeUndo(const std::shared_ptr<platform::TextStorage>& text, const QString& name,
    platform::Range range, platform::UndoManager* undo)
{
    if (!text || !undo)
        return;
    const QList<HUDAttributeRun> runs = attributeRuns(*text, name, range);
    // The closure shares ownership of the text. It registers again before it writes, while the
    // text still holds the changed values, so performing the undo records the redo.
    undo->registerUndo(text.get(), [text, name, range, undo, runs] {
        registerTextAttributeUndo(text, name, range, undo);
        text->beginEditing();
        for (const HUDAttributeRun& run : runs)
            text->addAttribute(name, run.value, run.range);
        text->endEditing();
    });
}

void setTextAttributeUndoably(const std::shared_ptr<platform::TextStorage>& text, const QString& name,
    const QVariant& value, platform::Range range, platform::UndoManager* undo)
{
    // Without an undo manager the change is still made, only with no step recorded.
    registerTextAttributeUndo(text, name, range, undo);
    text->beginEditing();
    text->addAttribute(name, value, range);
    text->endEditing();
}
