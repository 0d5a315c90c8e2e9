#include "labelora/shell/RBShapeController.h"

#include <QWidget>

RBShapeController::RBShapeController(const QString&)
    : _mainView(std::make_unique<QWidget>())
{
}

RBShapeController::~RBShapeController() = default;

QWidget* RBShapeController::mainView() const
{
    return _mainView.get();
}

void RBShapeController::setEditController(RBEditController* editor)
{
    _editController = editor;
}

void RBShapeController::drawerResized()
{
}

void RBShapeController::setOutlineHeightFromPrefs(const QString&)
{
}
