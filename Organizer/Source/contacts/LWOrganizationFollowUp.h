// After an organization's card was saved: whether the people of that
// organization should be offered its new name, address or home page.
#pragma once

#include "frameworks/QKDataModel/QKPerson.h"

#include <QString>

#include <optional>

class LWOrganizationFollowUp {
public:
    // None when there is nothing to offer; otherwise the previous name when
    // the name changed, or an empty string when the name stayed and the
    // primary address or home page is new.
    static std::optional<QString> changeToOffer(const QKPerson& stored, const QKPerson& original);
};
