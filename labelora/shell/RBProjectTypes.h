// Project type codes of a design and their names (string table "Layout
// Sheet"); a project's name is also the name of its card-stock and designs folders.
#pragma once

#include <QString>

namespace rbproject {

enum Type : qint64 {
    Envelopes = 0,
    Letterhead = 1,
    FaxCovers = 2,
    Invoices = 3,
    ContactLists = 4,
    MatchedSets = 5,
    DiscLabels = 6,
    ActivityReports = 7,
    AddressLabels = 500,
    AudioTapeLabels = 501,
    AutomatedLabels = 502,
    ColorCodingLabels = 503,
    DisketteLabels = 504,
    FileFolderLabels = 505,
    MultiUseLabels = 506,
    NameBadgeLabels = 507,
    PermanentIDLabels = 508,
    VideoTapeLabels = 509,
    ZipDiskLabels = 510,
    AllAvery = 511,
    AllDYMO = 512,
    AllSeiko = 513,
    AllBrother = 514,
};

// The English key of the code's name; empty for matched sets and unknown codes.
QString projectNameKey(qint64 type);
// The localized name of the code, or a null string for 5 and every unknown code.
QString projectNameForType(qint64 type);
// The code whose localized name equals the name, tried in the order 500, 0, 1,
// 6, 2, 3, 4, 7, 501 … 514; 0 when none does.
qint64 projectTypeForName(const QString& name);

// A kind of labels (500 to 514).
inline bool isLabelProject(qint64 type)
{
    return type >= AddressLabels && type <= AllBrother;
}
// Printed on a whole sheet of paper: letterhead, fax covers, invoices, contact
// lists and activity reports.
inline bool isPageProject(qint64 type)
{
    return (type >= Letterhead && type <= ContactLists) || type == ActivityReports;
}
// Offers every sheet of one maker; their template search covers every project.
inline bool isAllOfMakerProject(qint64 type)
{
    return type >= AllAvery && type <= AllBrother;
}

// The text of "Layout Sheet" for the key.
QString layoutSheetString(const QString& key);

} // namespace rbproject
