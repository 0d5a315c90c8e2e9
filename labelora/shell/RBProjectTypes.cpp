/*
 * Converts between project type codes and localized names by scanning one constant table in both
 * directions. The table holds the English keys, and layoutSheetString translates them at each
 * lookup, so no translated name is kept here.
 */
#include "labelora/shell/RBProjectTypes.h"

#include "platform/foundation/StringTable.h"

#include <array>

namespace rbproject {

namespace {

// The array size must match the number of rows: a larger one would add zero-filled rows, with code
// 0 and a null key.
struct Name {
    qint64 type;
    const char* key;
};

// In the order in which a name is matched back to its code.
constexpr std::array<Name, 22> names { {
    { AddressLabels, "Address Labels" },
    { Envelopes, "Envelopes" },
    { Letterhead, "Letterhead" },
    { DiscLabels, "Disc Labels" },
    { FaxCovers, "Fax Covers" },
    { Invoices, "Invoices" },
    { ContactLists, "Contact Lists" },
    { ActivityReports, "Activity Reports" },
    { AudioTapeLabels, "Audio Tape Labels" },
    { AutomatedLabels, "Automated Labels" },
    { ColorCodingLabels, "Color Coding Labels" },
    { DisketteLabels, "Diskette Labels" },
    { FileFolderLabels, "File Folder Labels" },
    { MultiUseLabels, "MultiUse Labels" },
    { NameBadgeLabels, "Name Badge Labels" },
    { PermanentIDLabels, "Permanent ID Labels" },
    { VideoTapeLabels, "Video Tape Labels" },
    { ZipDiskLabels, "Zip Disk Labels" },
    { AllAvery, "All Avery" },
    { AllDYMO, "All DYMO" },
    { AllSeiko, "All Seiko" },
    { AllBrother, "All Brother" },
} };

} // namespace

QString layoutSheetString(const QString& key)
{
    return platform::localizedString(key, QStringLiteral("Layout Sheet"));
}

QString projectNameKey(qint64 type)
{
    for (const Name& n : names) {
        if (n.type == type)
            return QLatin1String(n.key);
    }
    return {};
}

QString projectNameForType(qint64 type)
{
    // An unknown code skips the string table, so the caller gets a null string.
    const QString key = projectNameKey(type);
    return key.isEmpty() ? QString() : layoutSheetString(key);
}

qint64 projectTypeForName(const QString& name)
{
    // Compares translated names, so a name saved in another language may not match. If two
    // translations are equal, the earlier row wins.
    for (const Name& n : names) {
        if (layoutSheetString(QLatin1String(n.key)) == name)
            return n.type;
    }
    // A caller can't tell this fallback from a real match on Envelopes.
    return Envelopes;
}

} // namespace rbproject
