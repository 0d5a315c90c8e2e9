// How the document window's contact tables show their rows: the name of a
// person row (middle name, name order, ZIP code when sorting by it, the
// organisation of a company card), the image of each row, and the font and
// row height of the three table sizes.
#pragma once

#include "platform/addressbook/ABPerson.h"

#include <QString>

namespace platform {
class UserDefaults;
}

namespace rb_contact_rows {

// The card is shown as a company: its show-as flags say so.
bool showsAsCompany(const platform::ABPerson& person);

// The name of the person's row; empty when it has no name at all (the
// table then shows "(No Name)").
QString personName(const platform::ABPerson& person, bool firstNameFirst, qint64 sortField);

enum class RowImage { AllGroup, Group, Person, Organization, SelfPerson };
// The image names: "allGroup", "group", "person", "organization", "selfPerson".
QString imageName(RowImage image);

struct FontSize {
    double pointSize;
    int rowHeight;
};
// Size 0 11 points in rows of 15, 1 13 in 17, any other 14 in 18.
FontSize fontSizeForTableFontSize(qint64 size);

} // namespace rb_contact_rows
