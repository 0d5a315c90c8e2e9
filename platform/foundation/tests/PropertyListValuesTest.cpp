/*
 * Runs a table of sample values through the six kind predicates and compares each answer with the
 * one kind expected for that value. Since a predicate must also say no to the other kinds, the
 * table shows that the kinds do not overlap.
 */
#include "platform/foundation/PropertyListValues.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QVariantHash>
#include <QVariantList>
#include <QVariantMap>

namespace platform {
namespace {

TEST(PropertyListValues, EachValueHasOneKind)
{
    // None marks values that every predicate refuses. Dates belong here, and so does a hash,
    // although the property list writers accept both.
    enum Kind { None, Number, Boolean, String, Data, List, Map };
    struct Case {
        const char* what;
        QVariant value;
        Kind kind;
    };
    // Kinds follow the stored type and not the content: "12" is a string or data but no number,
    // and true is no number either. A string list counts as a list.
    const Case cases[] = {
        { "int", 3, Number },
        { "integer", qint64(-5), Number },
        { "unsigned", std::numeric_limits<quint64>::max(), Number },
        { "real", 2.5, Number },
        { "float", 1.5f, Number },
        { "true", true, Boolean },
        { "false", false, Boolean },
        { "string", QStringLiteral("12"), String },
        { "data", QByteArray("12"), Data },
        { "array", QVariantList { 1 }, List },
        { "string list", QStringList { "a" }, List },
        { "dictionary", QVariantMap { { "a", 1 } }, Map },
        { "hash", QVariantHash { { "a", 1 } }, None },
        { "date", QDateTime::currentDateTimeUtc(), None },
        { "nothing", QVariant(), None },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(isNumber(c.value), c.kind == Number);
        EXPECT_EQ(isBoolean(c.value), c.kind == Boolean);
        EXPECT_EQ(isString(c.value), c.kind == String);
        EXPECT_EQ(isData(c.value), c.kind == Data);
        EXPECT_EQ(isList(c.value), c.kind == List);
        EXPECT_EQ(isMap(c.value), c.kind == Map);
    }
}

} // namespace
} // namespace platform
