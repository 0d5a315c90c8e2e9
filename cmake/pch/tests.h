// The precompiled headers of test executables: widgets.h and GoogleTest.
#include "widgets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
