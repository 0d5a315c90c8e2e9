// The Backup preference pane.
#include "frameworks/QKDataModelGUI/QKDBBackupPreferencePane.h"

#include "frameworks/QKDataModelGUI/QKDBBackupGUIFacilitator.h"
#include "frameworks/QKDataModelGUI/QKDBBackupGUIScheduler.h"
#include "frameworks/RUDazizodazi/ApplicationDefaults.h"
#include "platform/foundation/StringTable.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

// The order has to match the items added in buildMainView(), since an interval is found by its
// position alone.
constexpr int backupIntervals[] = { 0, 1, 7, 30 };

QString backupPaneText(const char* key)
{
    // The English text is itself the key looked up in the string table.
    return platform::localizedString(QString::fromUtf8(key), {});
}

void storeBackupSetting(const QVariant& value, const QString& key)
{
    // The scheduler reads the domain's file, so the change is written at once.
    setObject(value, key, QKDBBackupSettingsDomain);
    synchronizeInApplicationID(QKDBBackupSettingsDomain);
}

} // namespace

int QKDBBackupPreferencePane::intervalForItemIndex(int index)
{
    // A pop-up without a current item gives -1, which counts as off.
    return index >= 0 && index < 4 ? backupIntervals[index] : 0;
}

// The reverse of intervalForItemIndex(): 7 gives item 2, and an interval not in the table gives
// item 0, "Never".
int QKDBBackupPreferencePane::itemIndexForInterval(int days)
{
    for (int i = 0; i < 4; ++i) {
        if (backupIntervals[i] == days)
            return i;
    }
    return 0;
}

// Makes the controls that mainViewDidLoad() fills, so it has to run before that. They are children
// of the pane and go with it.
void QKDBBackupPreferencePane::buildMainView()
{
    auto* layout = new QFormLayout(this);
    _intervalPopUp = new QComboBox(this);
    _intervalPopUp->addItems({ backupPaneText("Never"), backupPaneText("Daily"), backupPaneText("Weekly"),
        backupPaneText("Monthly") });
    // activated is sent only for a choice by the user, so filling the pane in mainViewDidLoad()
    // does not store the setting again.
    connect(_intervalPopUp, &QComboBox::activated, this, [this] { intervalChanged(); });
    _folderField = new QLabel(this);
    auto* choose = new QPushButton(backupPaneText("Choose\u2026"), this);
    connect(choose, &QPushButton::clicked, this, [this] { chooseFolderClicked(); });
    _copiesField = new QSpinBox(this);
    // The same limits that copiesKept() applies, so a number entered here is used as it stands.
    _copiesField->setRange(1, 1000);
    // Sent on Return or when the field loses focus, so typing 15 does not first store a 1.
    connect(_copiesField, &QSpinBox::editingFinished, this, [this] { copiesChanged(); });
    auto* now = new QPushButton(backupPaneText("Back Up Now"), this);
    connect(now, &QPushButton::clicked, this, [this] { backUpNowClicked(); });
    layout->addRow(backupPaneText("Back up automatically:"), _intervalPopUp);
    layout->addRow(backupPaneText("Backup folder:"), _folderField);
    layout->addRow(QString(), choose);
    layout->addRow(backupPaneText("Copies to keep:"), _copiesField);
    layout->addRow(QString(), now);
}

// Shows the values in force, as the scheduler works them out, not the raw settings: with nothing
// stored that is "Weekly", the folder beside the library, and 5 copies.
void QKDBBackupPreferencePane::mainViewDidLoad()
{
    _intervalPopUp->setCurrentIndex(itemIndexForInterval(QKDBBackupGUIScheduler::intervalDays()));
    _folderField->setText(QKDBBackupGUIScheduler::backupFolder());
    _copiesField->setValue(QKDBBackupGUIScheduler::copiesKept());
}

void QKDBBackupPreferencePane::intervalChanged()
{
    // The days are stored, not the item's position: item 3 stores 30.
    storeBackupSetting(
        qint64(intervalForItemIndex(_intervalPopUp->currentIndex())), QKDBBackupIntervalDaysKey);
}

void QKDBBackupPreferencePane::copiesChanged()
{
    storeBackupSetting(qint64(_copiesField->value()), QKDBBackupCopiesKeptKey);
}

bool QKDBBackupPreferencePane::setBackupFolder(const QString& folder)
{
    // A refused path leaves both the setting and the label as they were.
    if (!QDir::isAbsolutePath(folder))
        return false;
    storeBackupSetting(QDir::cleanPath(folder), QKDBBackupFolderKey);
    // Read back from the scheduler, so the label shows the folder that will be used, with
    // "/data/old/../new" cleaned to "/data/new".
    _folderField->setText(QKDBBackupGUIScheduler::backupFolder());
    return true;
}

void QKDBBackupPreferencePane::chooseFolderClicked()
{
    const QString folder
        = QFileDialog::getExistingDirectory(this, backupPaneText("Backup folder:"), _folderField->text());
    // Cancelling gives an empty path, and the folder stays as it is.
    if (!folder.isEmpty())
        setBackupFolder(folder);
}

void QKDBBackupPreferencePane::backUpNowClicked()
{
    // The result can be dropped because backup() shows its own alert. A backup made here does not
    // record a date, so the next automatic one comes no later.
    QKDBBackupGUIFacilitator::sharedInstance().backup();
}
