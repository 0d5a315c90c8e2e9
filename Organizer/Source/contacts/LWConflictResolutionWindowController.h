// Reviews pairs of an old (stored) and a new version of a contact, one pair
// after the other: keep the old, take the new, keep both, or merge the two
// (either version overriding). Each OK applies the choice to the pair and
// moves on; "Apply to All" applies it to every remaining pair.
#pragma once

#include "Organizer/Source/contacts/LWMiniImmutableContactWinController.h"
#include "frameworks/QKDataModel/QKPerson.h"

class QButtonGroup;
class QCheckBox;
class QKLibrary;
class QPushButton;
class QRadioButton;

class LWConflictResolutionWindowController : public LWMiniImmutableContactWinController {
    Q_OBJECT
public:
    enum Option { KeepOld = 0, UseNew = 1, KeepBoth = 2, Merge = 3 };

    explicit LWConflictResolutionWindowController(QWidget* parent = nullptr);

    // Equal, non-empty lists; pair i is (old i, new i). False, changing nothing, otherwise.
    bool setOldPeople(const QList<QKPersonRef>& oldPeople, const QList<QKPersonRef>& newPeople);
    // Where the changes go; none: each old person's own library.
    void setLibrary(QKLibrary* library) { _library = library; }

    int currentPair() const { return _current; }
    int option() const;
    void setOption(int option);
    // In a merge, whether the new version's values win (else the old's).
    void setNewOverrides(bool newOverrides);
    void setApplyToAll(bool applyToAll);
    QPushButton* okButton() const { return _okButton; }

    void okClicked();
    void cancelClicked();

private:
    void optionControlClicked();
    void showCurrentPair();
    // Applies the option to the current pair; false after a failed save was shown.
    bool applyOption(int option);

    QList<QKPersonRef> _oldPeople;
    QList<QKPersonRef> _newPeople;
    int _current = 0;
    QKLibrary* _library = nullptr;
    QButtonGroup* _optionControl;
    QRadioButton* _newOverridesButton;
    QRadioButton* _oldOverridesButton;
    QCheckBox* _applyToAllButton;
    QPushButton* _okButton;
};
