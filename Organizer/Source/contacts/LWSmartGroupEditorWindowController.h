// The smart-group editor: a sheet with the group's name and its conditions.
// OK stores them into the library (a new smart group is made only then) and
// saves it; a failed save is shown and the sheet ends all the same. With
// plain groups in the library a "Group Name" row matches people by the
// groups they belong to.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QDialog;
class QLineEdit;
class QWidget;
#include "frameworks/QKDataModel/QKLibrary.h"
class QKSmartGroup;

namespace platform {
class PredicateEditor;
class PredicateEditorRowTemplate;
} // namespace platform

class LWSmartGroupEditorWindowController : public QObject {
    Q_OBJECT
public:
    // The codes the sheet ends with; run modally it answers the platform's
    // OK or Cancel instead.
    static constexpr qint64 okReturnCode = -1000;
    static constexpr qint64 cancelReturnCode = -1001;

    explicit LWSmartGroupEditorWindowController(QObject* parent = nullptr);
    ~LWSmartGroupEditorWindowController() override;

    QDialog* window() const { return _window; }
    // Shows the editor on the window; didEnd gets the return code.
    void beginSheet(QWidget* parentWindow, std::function<void(qint64 returnCode)> didEnd);

    const std::shared_ptr<QKSmartGroup>& group() const { return _group; }
    QKLibrary* library() const { return _lib; }
    // Shows the group's name and conditions; its library becomes the editor's.
    void setGroup(const std::shared_ptr<QKSmartGroup>& group);
    // The library that receives the group; its plain groups' names feed the "Group Name" row.
    void setLibrary(QKLibrary* library);

    void okClicked();
    void cancelClicked();

    QLineEdit* groupNameField() const { return _groupNameTxt; }
    platform::PredicateEditor* predicateEditor() const { return _groupPredicateEditor; }

private:
    void endEditor(qint64 returnCode);

    QPointer<QDialog> _window;
    QLineEdit* _groupNameTxt = nullptr;
    platform::PredicateEditor* _groupPredicateEditor = nullptr;
    std::shared_ptr<QKSmartGroup> _group;
    QPointer<QKLibrary> _lib;
    // The "Group Name" row of the library's plain groups, while it has any.
    std::shared_ptr<platform::PredicateEditorRowTemplate> _groupNameTemplate;
};
