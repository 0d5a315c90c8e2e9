// The panel that asks for a new group's name, describing where the group
// goes: a sub-group of the selected plain group, or the top level, in the
// named database when it is not the personal one. It runs modally.
#pragma once

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;

class LWNewGroupPanel : public QDialog {
    Q_OBJECT
public:
    explicit LWNewGroupPanel(QWidget* parent = nullptr);

    // parentName empty: top level; databaseName empty: the personal database.
    void setPlace(const QString& parentName, const QString& databaseName);
    QString description() const;
    // The name typed ("Group Name" when empty); none when cancelled.
    std::optional<QString> runModal();

private:
    QLabel* _groupPanelDescriptionTxt;
    QLineEdit* _groupNameTxt;
};
