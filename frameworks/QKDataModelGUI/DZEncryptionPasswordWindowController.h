// Asks for a new password, typed twice, and makes the key that seals
// private data with it. An empty or mismatched password is refused with a
// message; Cancel makes no key.
#pragma once

#include "frameworks/QKDataModelGUI/DZPasswordWindowController.h"

#include <memory>

class QKNoteCipher;

class DZEncryptionPasswordWindowController : public DZPasswordWindowController {
    Q_OBJECT
public:
    static std::unique_ptr<QKNoteCipher> askForNewPassword(const QString& title, QWidget* parent);

public:
    ~DZEncryptionPasswordWindowController() override;

private:
    DZEncryptionPasswordWindowController(const QString& title, QWidget* parent);
    bool acceptPassword(const QString& password) override;

    std::unique_ptr<QKNoteCipher> _cipher;
};
