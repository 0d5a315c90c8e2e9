// Asks for the password of sealed private data and opens it. A wrong
// password is refused with a message and the window asks again; Cancel
// opens nothing and changes nothing.
#pragma once

#include "frameworks/QKDataModelGUI/DZPasswordWindowController.h"

#include <QByteArray>

#include <memory>

class QKNote;
class QKNoteCipher;

class DZDecryptionPasswordWindowController : public DZPasswordWindowController {
    Q_OBJECT
public:
    // The opened key and the clear bytes, or none when the user cancelled.
    static std::unique_ptr<QKNoteCipher> openSealedData(
        const QByteArray& sealed, const QString& title, QWidget* parent, QByteArray* clear);
    static std::unique_ptr<QKNoteCipher> openNote(const QKNote& note, QWidget* parent, QByteArray* clear);

public:
    ~DZDecryptionPasswordWindowController() override;

private:
    DZDecryptionPasswordWindowController(const QByteArray& sealed, const QString& title, QWidget* parent);
    bool acceptPassword(const QString& password) override;

    QByteArray _sealed;
    QByteArray _clear;
    std::unique_ptr<QKNoteCipher> _cipher;
};
