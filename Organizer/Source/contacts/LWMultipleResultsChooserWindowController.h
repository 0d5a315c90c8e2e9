// Asks which of several contacts a related name means: the candidates sorted
// by name, the first selected and shown on a read-only card, and a check box
// that stops the question for the future.
#pragma once

#include "Organizer/Source/contacts/LWMiniImmutableContactWinController.h"

#include <memory>

class QCheckBox;
class QKPerson;
class QListWidget;
class QPushButton;

class LWMultipleResultsChooserWindowController : public LWMiniImmutableContactWinController {
    Q_OBJECT
public:
    static constexpr qint64 ChooseReturnCode = -1000;
    static constexpr qint64 CancelReturnCode = -1001;

    explicit LWMultipleResultsChooserWindowController(QWidget* parent = nullptr);
    ~LWMultipleResultsChooserWindowController() override;

    QString nibName() const { return QStringLiteral("LWMultipleResultsChooser"); }
    // Sorts the people by name and selects the first.
    void setPeople(const QList<std::shared_ptr<QKPerson>>& people);
    const QList<std::shared_ptr<QKPerson>>& people() const { return _people; }
    std::shared_ptr<QKPerson> selectedPerson() const;
    bool dontAskAgainChecked() const;
    QListWidget* table() const { return _table; }
    QCheckBox* dontAskAgainCheckbox() const { return _dontAskAgainCbx; }

    void tableViewSelectionDidChange();
    void chooseClicked();
    void cancelClicked();

private:
    void finish(qint64 returnCode);

    QList<std::shared_ptr<QKPerson>> _people;
    QListWidget* _table;
    QCheckBox* _dontAskAgainCbx;
    QPushButton* _chooseButton;
    QPushButton* _cancelButton;
};
