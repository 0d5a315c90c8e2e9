/*
 * Checks that uuidString() answers upper-case hexadecimal groups of 8-4-4-4-12 digits, without
 * braces, and a different text on a second call.
 */
#include "platform/foundation/Uuid.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace platform {
namespace {

TEST(Uuid, UpperCaseGroupsAndFreshEachTime)
{
    const QRegularExpression form(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    const QString first = uuidString();
    EXPECT_TRUE(form.match(first).hasMatch()) << first.toStdString();
    EXPECT_NE(first, uuidString());
}

} // namespace
} // namespace platform
