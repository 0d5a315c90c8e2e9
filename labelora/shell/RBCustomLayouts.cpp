/*
 * Loads, saves and looks up the user's layouts in one property list file. Loading checks each
 * record before it reaches the caller, and an unreadable file is renamed first, so a later save
 * writes a new file instead of overwriting it. Nothing is cached: the caller keeps the list and
 * passes it whole to saveCustomLayouts.
 */
#include "labelora/shell/RBCustomLayouts.h"

#include "labelora/model/RBValueForms.h"
#include "labelora/shell/RBLabelLayoutRecord.h"

#include "platform/foundation/FileOperations.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyListValues.h"

#include <QDir>

#include <algorithm>

namespace rbcustomlayouts {

const QString CustomLayoutsFileName = QStringLiteral("Custom.plist");

namespace {

QString filePath(const QString& folder)
{
    return QDir(folder).filePath(CustomLayoutsFileName);
}

// Logs a warning either way; when the move fails, the file stays in place and the warning gives
// the reason.
void moveAside(const QString& path)
{
    platform::Error error;
    if (const std::optional<QString> aside
        = platform::moveItemAside(path, QStringLiteral(".unreadable"), &error))
        platform::logWarning(QStringLiteral("%1 cannot be read and was moved to %2").arg(path, *aside));
    else
        platform::logWarning(QStringLiteral("%1 cannot be read: %2").arg(path, error.localizedDescription()));
}

} // namespace

QVariantList loadCustomLayouts(const QString& applicationSupportPath)
{
    const QString path = filePath(applicationSupportPath);
    // Tested apart from reading, so that a missing file is an ordinary empty list without a
    // warning.
    if (!platform::itemExists(path))
        return {};
    platform::Error error;
    const QVariant root = platform::propertyListFromFile(path, nullptr, &error);
    // Covers both a file that fails to parse and one whose root is something other than an array.
    if (!platform::isList(root)) {
        moveAside(path);
        return {};
    }
    QVariantList layouts;
    for (const QVariant& item : root.toList()) {
        platform::Error why;
        // One bad record costs only itself. For an item that is not a map the check does not run
        // and why stays null, hence the fallback text below.
        if (platform::isMap(item) && rblayout::isSafeLayoutRecord(item.toMap(), &why))
            layouts.append(item);
        else
            platform::logWarning(
                QStringLiteral("a custom layout of %1 is left out: %2")
                    .arg(path, why.isNull() ? QStringLiteral("not a layout") : why.localizedDescription()));
    }
    return layouts;
}

bool saveCustomLayouts(
    const QVariantList& layouts, const QString& applicationSupportPath, platform::Error* error)
{
    return platform::writePropertyListToFile(
        layouts, filePath(applicationSupportPath), platform::PropertyListFormat::XML, error);
}

qsizetype indexOfMatchingLayout(const QVariantList& layouts, const QVariantMap& record)
{
    static const QStringList integers
        = { QStringLiteral("labelType"), QStringLiteral("numRows"), QStringLiteral("numColumns") };
    static const QStringList lengths = { QStringLiteral("labelWidth"), QStringLiteral("labelHeight"),
        QStringLiteral("topMargin"), QStringLiteral("leftMargin"), QStringLiteral("hLabelSpace"),
        QStringLiteral("vLabelSpace"), QStringLiteral("cornerRadius") };
    for (qsizetype i = 0; i < layouts.size(); ++i) {
        const QVariantMap layout = layouts[i].toMap();
        const bool same = std::all_of(integers.cbegin(), integers.cend(), [&](const QString& k) {
            return rblayout::integerValue(layout, k) == rblayout::integerValue(record, k);
        }) && std::all_of(lengths.cbegin(), lengths.cend(), [&](const QString& k) {
            // Narrowing to float ignores differences too small for single precision: 180.0000001
            // and 180 count as equal. A key missing from both records also compares equal.
            return float(rbvalues::floatValue(layout.value(k)))
                == float(rbvalues::floatValue(record.value(k)));
        });
        // With duplicates the lowest index wins.
        if (same)
            return i;
    }
    return -1;
}

} // namespace rbcustomlayouts
