// The Backup pane: how often the local library is backed up automatically,
// into which folder, how many copies are kept, and a backup now.
#pragma once

#include "frameworks/QKAppKit/QKPreferencePane.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

class QKDBBackupPreferencePane : public QKPreferencePane {
public:
    using QKPreferencePane::QKPreferencePane;

    QString mainNibName() const override { return QStringLiteral("QKDBBackupPreferencePane"); }

    // The interval items stand for 0 (off), 1, 7 and 30 days.
    static int intervalForItemIndex(int index);
    static int itemIndexForInterval(int days);

    void intervalChanged();
    void copiesChanged();
    // An absolute folder; any other path is refused.
    bool setBackupFolder(const QString& folder);
    void chooseFolderClicked();
    void backUpNowClicked();

    QComboBox* intervalPopUp() const { return _intervalPopUp; }
    QLabel* folderField() const { return _folderField; }
    QSpinBox* copiesField() const { return _copiesField; }

protected:
    void buildMainView() override;
    void mainViewDidLoad() override;

private:
    QComboBox* _intervalPopUp = nullptr;
    QLabel* _folderField = nullptr;
    QSpinBox* _copiesField = nullptr;
};
