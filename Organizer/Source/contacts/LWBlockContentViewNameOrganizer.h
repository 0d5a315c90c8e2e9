// The organizer's name block: the organization check box asks the contacts
// tab, and a button opens the card of the person's organization.
#pragma once

#include "frameworks/QKDataModelGUI/LWBlockContentViewName.h"

#include <memory>

class QKPerson;

class LWBlockContentViewNameOrganizer : public LWBlockContentViewName {
    Q_OBJECT
public:
    explicit LWBlockContentViewNameOrganizer(QObject* parent = nullptr);

    void organizationCheckboxAction() override;
    void organizationButtonClicked() override;
    // The first organization card, in library order, whose organization starts with the person's.
    std::shared_ptr<QKPerson> organizationCard() const;

protected:
    bool showsOrganizationButton() const override { return true; }
};
