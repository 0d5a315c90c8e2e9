/*
 * Passes the photo browser's questions and insertions on to the design editor, looked up anew for
 * each call.
 */
#include "labelora/shell/RBClipArtController.h"

#include "labelora/canvas/RBEditController.h"

RBEditController* RBClipArtController::editor() const
{
    // Null without an editor or with one of another class; callers then use their fallback.
    return dynamic_cast<RBEditController*>(_editController.data());
}

double RBClipArtController::zoomFactor() const
{
    RBEditController* edit = editor();
    return edit ? edit->zoomFactor() : 1.0;
}

QRectF RBClipArtController::topPageRect() const
{
    RBEditController* edit = editor();
    return edit ? edit->topPageRect() : QRectF();
}

void RBClipArtController::insertImageAtPath(const QString& path)
{
    if (RBEditController* edit = editor())
        edit->insertImageAtPath(path);
}
