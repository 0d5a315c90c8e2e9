#include "platform/appkit/OpenPanel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

namespace {

class OpenPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(_dir.filePath("Card.quomlb/QuickLook")));
        ASSERT_TRUE(QDir().mkpath(_dir.filePath("Plain folder")));
        QFile file(_dir.filePath("Old.quomh"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        _panel.setDirectory(_dir.path());
    }
    QTemporaryDir _dir;
    OpenPanel _panel { nullptr, "Open", { "quomlb", "quomh" } };
};

TEST_F(OpenPanelTest, APackageIsChosenAsAFile)
{
    EXPECT_TRUE(_panel.isPackage(_dir.filePath("Card.quomlb")));
    EXPECT_FALSE(_panel.isPackage(_dir.filePath("Plain folder")));
    EXPECT_FALSE(_panel.isPackage(_dir.filePath("Old.quomh")));
    _panel.selectFile(_dir.filePath("Card.quomlb"));
    _panel.accept();
    EXPECT_EQ(_panel.result(), QDialog::Accepted);
    EXPECT_EQ(_panel.chosenPaths(), QStringList({ _dir.filePath("Card.quomlb") }));
}

TEST_F(OpenPanelTest, OpeningAPackagePicksItInsteadOfEnteringIt)
{
    _panel.setDirectory(_dir.filePath("Card.quomlb"));
    emit _panel.directoryEntered(_dir.filePath("Card.quomlb"));
    EXPECT_EQ(_panel.result(), QDialog::Accepted);
    EXPECT_EQ(_panel.chosenPaths(), QStringList({ _dir.filePath("Card.quomlb") }));
    EXPECT_EQ(QDir(_panel.directory()).absolutePath(), QDir(_dir.path()).absolutePath());
}

TEST_F(OpenPanelTest, APlainFolderIsNoChoice)
{
    _panel.selectFile(_dir.filePath("Plain folder"));
    _panel.accept();
    EXPECT_TRUE(_panel.chosenPaths().isEmpty());
    EXPECT_NE(_panel.result(), QDialog::Accepted);
}

} // namespace
