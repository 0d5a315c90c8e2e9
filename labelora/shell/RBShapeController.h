// The shapes library of the graphics drawer: its view, its editor and the
// height of its collection list.
#pragma once

#include <QString>

#include <memory>

class QWidget;
class RBEditController;

class RBShapeController {
public:
    explicit RBShapeController(const QString& nibName);
    ~RBShapeController();
    RBShapeController(const RBShapeController&) = delete;
    RBShapeController& operator=(const RBShapeController&) = delete;

    QWidget* mainView() const;
    void setEditController(RBEditController* editor);
    void drawerResized();
    void setOutlineHeightFromPrefs(const QString& key);

private:
    std::unique_ptr<QWidget> _mainView;
    RBEditController* _editController = nullptr;
};
