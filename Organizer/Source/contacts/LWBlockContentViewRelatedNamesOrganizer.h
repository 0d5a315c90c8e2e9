// The organizer's relationships block: a row's button opens the related
// person's card in a new tab or window, asking which one when several match.
#pragma once

#include "Organizer/Source/contacts/LWMultipleResultsChooserWindowController.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewRelatedNames.h"

#include "frameworks/QKDataModel/QKRecord.h"

#include <QPointer>

class QKPerson;

class LWBlockContentViewRelatedNamesOrganizer : public LWBlockContentViewRelatedNames {
    Q_OBJECT
public:
    explicit LWBlockContentViewRelatedNamesOrganizer(QObject* parent = nullptr);
    ~LWBlockContentViewRelatedNamesOrganizer() override;

    QString nibName() const { return QStringLiteral("LWBlockContentViewRelatedNames"); }
    QString actionToolTip() const override;
    void performAction() override;
    // People whose full name starts with the name, else whose organization does.
    QKRecordList candidatesForName(const QString& name) const;
    void openPersonInNewWindowOrTab(const std::shared_ptr<QKPerson>& person);
    void multipleResultsSheetDidEnd(LWMultipleResultsChooserWindowController* chooser, qint64 returnCode);
    // The chooser on screen, if any.
    LWMultipleResultsChooserWindowController* chooser() const { return _chooser; }

private:
    QPointer<LWMultipleResultsChooserWindowController> _chooser;
};
