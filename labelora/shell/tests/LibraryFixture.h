// The fixture of the library tests: the application's folders (globals) in a
// temporary folder of the test, given back after, and alerts answered with
// their first button and kept as "message | informative text".
#pragma once

#include "labelora/shell/RBSettings.h"

#include "platform/appkit/Alert.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class LibraryFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        _previousSupport = RBApplicationSupportPath;
        _previousTemporary = RBAutoRecoverFolderPath;
        RBApplicationSupportPath = _dir.path() + QStringLiteral("/");
        RBAutoRecoverFolderPath = _dir.path() + QStringLiteral("/tmp/");
        QDir().mkpath(RBAutoRecoverFolderPath);
        _previousResponder = platform::Alert::setResponderForTesting([this](platform::Alert& alert) {
            _alerts.append(alert.messageText() + QStringLiteral(" | ") + alert.informativeText());
            return qint64(platform::AlertFirstButtonReturn);
        });
    }
    void TearDown() override
    {
        platform::Alert::setResponderForTesting(_previousResponder);
        RBApplicationSupportPath = _previousSupport;
        RBAutoRecoverFolderPath = _previousTemporary;
    }

    QTemporaryDir _dir;
    QStringList _alerts;

private:
    QString _previousSupport;
    QString _previousTemporary;
    platform::Alert::Responder _previousResponder;
};
