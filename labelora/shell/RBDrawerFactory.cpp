/*
 * Turns a drawer index into a newly made drawer that the caller owns; nothing is kept here, so
 * asking twice gives two separate drawers.
 */
#include "labelora/shell/RBDrawerFactory.h"

#include "labelora/shell/RBDrawerController.h"
#include "labelora/shell/RBFieldsController.h"
#include "labelora/shell/RBLibraryController.h"
#include "labelora/shell/RBTextDrawerController.h"

std::unique_ptr<RBEditorDrawer> RBMakeDrawer(qint64 index)
{
    switch (index) {
    case RBEditorDrawer::GraphicsDrawer:
        // The constructor already opens the stored mode, which can bring up the alert about an
        // empty pictures folder.
        return std::make_unique<RBDrawerController>();
    case RBEditorDrawer::FieldsDrawer:
        return std::make_unique<RBFieldsController>();
    case RBEditorDrawer::FavoritesDrawer:
        return std::make_unique<RBLibraryController>(QStringLiteral("Favorites"));
    case RBEditorDrawer::TextDrawer:
        return std::make_unique<RBTextDrawerController>();
    }
    return nullptr;
}
