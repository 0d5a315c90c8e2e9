/*
 * Checks the text an Error gives for itself and how setError delivers one.
 */
#include "platform/foundation/Error.h"

#include <gtest/gtest.h>

using platform::Error;

TEST(Error, DescriptionComesFromUserInfoOrNamesDomainAndCode)
{
    EXPECT_EQ(Error::withDescription("D", 4, "Broken.").localizedDescription(), "Broken.");
    // Without a description, the text must still name the domain and code.
    const QString generic = Error("VellumarkErrorDomain", 7).localizedDescription();
    EXPECT_TRUE(generic.contains("VellumarkErrorDomain"));
    EXPECT_TRUE(generic.contains("7"));
    EXPECT_TRUE(Error().isNull());
}

TEST(Error, SetErrorAcceptsNoDestination)
{
    // Callers not interested in the error may pass null.
    platform::setError(nullptr, Error("D", 1));
    Error out;
    platform::setError(&out, Error("D", 2));
    EXPECT_EQ(out.code(), 2);
}
