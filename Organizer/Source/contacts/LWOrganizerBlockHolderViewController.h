// The organizer's card layout: its own name, phone, relationships and
// attachments blocks, the settings of the organizer, and the contacts tab
// the card belongs to.
#pragma once

#include "frameworks/QKDataModelGUI/LWBlockHolderViewController.h"

class LWContactViewController;

class LWOrganizerBlockHolderViewController : public LWBlockHolderViewController {
    Q_OBJECT
public:
    explicit LWOrganizerBlockHolderViewController(LWBlockHolderView* blockHolderView);
    ~LWOrganizerBlockHolderViewController() override;

    LWContactViewController* contactViewController() const { return _nonretainedCVC; }
    void setContactViewController(LWContactViewController* controller) { _nonretainedCVC = controller; }

    LWCardSettings cardSettings() const override;
    void title(QString* title, std::unique_ptr<LWBlockContentViewController>* controller, int* columnsSpanned,
        int blockID) override;
    void blockDefaultID(int* defaultID, QStringList* alwaysShowPropertiesToCheck, QString* labelToCheck,
        QString* labelNotToCheck, LWBlockView* blockView) override;

private:
    LWContactViewController* _nonretainedCVC = nullptr;
};
