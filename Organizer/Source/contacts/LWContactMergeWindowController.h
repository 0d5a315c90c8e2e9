// Reviews sets of duplicate contacts one after the other: keep the selected
// one, keep all, or merge them (the newest or the oldest values winning).
// An exclusive merge (of contacts the user chose) offers merging only.
#pragma once

#include "Organizer/Source/contacts/LWMiniImmutableContactWinController.h"
#include "frameworks/QKDataModel/QKPerson.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QKLibrary;
class QPushButton;
class QRadioButton;

class LWContactMergeWindowController : public LWMiniImmutableContactWinController {
    Q_OBJECT
public:
    enum Option { KeepSelected = 1, KeepAll = 2, Merge = 3 };

    LWContactMergeWindowController(
        QKLibrary& library, QList<QList<QKPersonRef>> sets, QWidget* parent = nullptr);

    void setPerformExclusiveMerge(bool exclusive);
    int currentSet() const { return _current; }
    void setOption(int option);
    void setKeptIndex(int index);
    void setNewestWins(bool newestWins);
    void setApplyToAll(bool applyToAll);
    QPushButton* okButton() const { return _okButton; }

    void okClicked();

private:
    int option() const;
    void showCurrentSet();
    bool applyOption();

    QKLibrary& _library;
    QList<QList<QKPersonRef>> _sets;
    int _current = 0;
    QButtonGroup* _optionControl;
    QComboBox* _keepSelectedPopUp;
    QRadioButton* _newestWinsButton;
    QRadioButton* _oldestWinsButton;
    QCheckBox* _applyToAllButton;
    QPushButton* _okButton;
};
