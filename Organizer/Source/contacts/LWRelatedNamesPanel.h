// The panel that relates two contacts when one is dropped on the other:
// "A is [label] of B." and "B is [label] of A.", each label chosen from the
// related-name labels. It runs modally; OK answers the two labels.
#pragma once

#include <QDialog>

#include <optional>
#include <utility>

class QComboBox;
class QLabel;

class LWRelatedNamesPanel : public QDialog {
    Q_OBJECT
public:
    explicit LWRelatedNamesPanel(QWidget* parent = nullptr);

    static QStringList relatedNameLabels();
    void setNames(const QString& target, const QString& dragged);
    // The label of the target's relation to the dragged person, and the
    // dragged person's to the target; none when cancelled.
    std::optional<std::pair<QString, QString>> runModal();

    QComboBox* relatedName1Label() const { return _relatedName1Label; }
    QComboBox* relatedName2Label() const { return _relatedName2Label; }
    void okClicked();
    void cancelClicked();

private:
    QLabel* _relatedName1Prefix;
    QComboBox* _relatedName1Label;
    QLabel* _relatedName1Suffix;
    QLabel* _relatedName2Prefix;
    QComboBox* _relatedName2Label;
    QLabel* _relatedName2Suffix;
};
