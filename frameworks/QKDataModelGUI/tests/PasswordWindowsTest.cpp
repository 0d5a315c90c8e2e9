// The private-note password windows.
#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKNoteCipher.h"
#include "frameworks/QKDataModelGUI/DZDecryptionPasswordWindowController.h"
#include "frameworks/QKDataModelGUI/DZEncryptionPasswordWindowController.h"

#include <gtest/gtest.h>

namespace {

// Answers the attempts in turn and keeps the message each attempt saw.
struct PasswordAnswers {
    // The responder captures this object, so the struct has to stay where it is while a password
    // window may ask. The destructor puts the previous responder back.
    explicit PasswordAnswers(QStringList answers)
        : _answers(std::move(answers))
    {
        _previous
            = DZPasswordWindowController::setResponderForTesting([this](DZPasswordWindowController& window) {
                  messages.append(window.message());
                  // Once the list is used up the answer is a null string, which ends the asking as
                  // a cancel does. An empty but non-null answer, as in the encryption test, counts
                  // as an attempt and is refused with a message.
                  return _answers.isEmpty() ? QString() : _answers.takeFirst();
              });
    }
    ~PasswordAnswers() { DZPasswordWindowController::setResponderForTesting(_previous); }

    QStringList messages;

private:
    QStringList _answers;
    DZPasswordWindowController::Responder _previous;
};

} // namespace

TEST(DecryptionPasswordWindow, AWrongPasswordIsRefusedWithAMessageThenTheRightOneOpens)
{
    platform::Error error;
    const auto cipher = QKNoteCipher::cipherWithNewPassword("open sesame", &error);
    QKNote note;
    note.setTitle("Safe");
    cipher->sealIntoNote(note, "combination 12-34");

    PasswordAnswers answers({ "guess", "open sesame" });
    QByteArray clear;
    const auto opened = DZDecryptionPasswordWindowController::openNote(note, nullptr, &clear);
    ASSERT_TRUE(opened);
    EXPECT_EQ(clear, "combination 12-34");
    ASSERT_EQ(answers.messages.size(), 2);
    // The first attempt sees no message because nothing has been refused yet.
    EXPECT_TRUE(answers.messages[0].isEmpty());
    EXPECT_EQ(answers.messages[1], "The password is not correct.");
    // The cipher that comes back is good for writing too: what it seals it can open again.
    QByteArray again;
    EXPECT_TRUE(opened->open(opened->seal("new text"), &again, &error));
    EXPECT_EQ(again, "new text");
}

TEST(DecryptionPasswordWindow, CancelOpensNothing)
{
    platform::Error error;
    const auto cipher = QKNoteCipher::cipherWithNewPassword("pw", &error);
    const QByteArray sealed = cipher->seal("x");
    PasswordAnswers answers({ "wrong" });
    // A value set beforehand shows that a cancelled window leaves the output alone instead of
    // clearing it.
    QByteArray clear = "untouched";
    EXPECT_FALSE(DZDecryptionPasswordWindowController::openSealedData(sealed, "T", nullptr, &clear));
    EXPECT_EQ(clear, "untouched");
}

TEST(EncryptionPasswordWindow, RefusesAnEmptyPasswordAndMakesAKeyFromTheNextOne)
{
    PasswordAnswers answers({ "", "secret" });
    const auto cipher = DZEncryptionPasswordWindowController::askForNewPassword("Diary", nullptr);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(answers.messages.value(1), "Please enter a password.");
    QByteArray clear;
    platform::Error error;
    // Opening with the second answer proves that the key came from "secret" and not from the
    // refused empty text.
    EXPECT_TRUE(QKNoteCipher::cipherOpening(cipher->seal("day"), "secret", &clear, &error));
    EXPECT_EQ(clear, "day");
}
