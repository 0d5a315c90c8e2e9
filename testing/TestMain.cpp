// The main of every test executable: a private environment, an offscreen Qt
// application and GoogleTest.
#include "testing/TestEnvironment.h"

#include <QApplication>

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    testing_support::setUpPrivateEnvironment();
    int result = 0;
    {
        QApplication app(argc, argv);
        testing::InitGoogleMock(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    testing_support::tearDownPrivateEnvironment();
    return result;
}
