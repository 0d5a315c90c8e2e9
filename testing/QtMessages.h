// The warnings and errors Qt gives while an object of this class lives, kept
// instead of printed, so that a test can tell that a path gives none. The
// offscreen platform's notes on what it does not support are left out.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace testing_support {

class QtMessages {
public:
    QtMessages()
        : _previous(qInstallMessageHandler(&QtMessages::keep))
    {
        current() = this;
    }
    ~QtMessages()
    {
        current() = nullptr;
        qInstallMessageHandler(_previous);
    }
    QtMessages(const QtMessages&) = delete;
    QtMessages& operator=(const QtMessages&) = delete;

    const QStringList& messages() const { return _messages; }

private:
    static QtMessages*& current()
    {
        static QtMessages* messages = nullptr;
        return messages;
    }
    static void keep(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        // The offscreen platform of the tests tells what it cannot do; that is no fault of the program.
        if (text.startsWith(QLatin1String("This plugin does not support")))
            return;
        if (type != QtDebugMsg && type != QtInfoMsg && current())
            current()->_messages.append(text);
    }

    QtMessageHandler _previous;
    QStringList _messages;
};

} // namespace testing_support
