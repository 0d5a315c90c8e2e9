/*
 * Blocks the caller in a nested event loop while a window is application-modal, then returns the
 * code of the run. Each run lives on the stack of its call and is listed in a shared vector, whose
 * last entry is the innermost run and the one a stop ends.
 */
#include "platform/appkit/ModalWindow.h"

#include "platform/foundation/RunLoop.h"

#include <QEventLoop>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace platform {

namespace {

struct ModalWindowRun {
    QPointer<QWidget> window;
    QEventLoop* loop;
    qint64 code;
};

std::vector<ModalWindowRun*>& modalWindowRuns()
{
    static std::vector<ModalWindowRun*> runs;
    return runs;
}

} // namespace

qint64 ModalWindow::runModalForWindow(QWidget* window)
{
    if (!window)
        return ModalResponseAbort;
    QEventLoop loop;
    // Starting from abort means a loop that ends without a stop answers abort.
    ModalWindowRun run { window, &loop, ModalResponseAbort };
    modalWindowRuns().push_back(&run);
    if (window->windowModality() != Qt::ApplicationModal) {
        // Qt takes a modality change only while the window is hidden.
        window->hide();
        window->setWindowModality(Qt::ApplicationModal);
    }
    const QMetaObject::Connection gone = QObject::connect(window, &QObject::destroyed, &loop, [&run] {
        run.code = ModalResponseAbort;
        run.loop->exit();
    });
    window->show();
    window->raise();
    window->activateWindow();
    {
        RunLoop::ModalSession session;
        loop.exec(QEventLoop::DialogExec);
    }
    QObject::disconnect(gone);
    std::erase(modalWindowRuns(), &run);
    return run.code;
}

void ModalWindow::stopModalWithCode(qint64 code)
{
    if (modalWindowRuns().empty())
        return;
    ModalWindowRun* run = modalWindowRuns().back();
    run->code = code;
    // The run stays listed until its exec() returns, so another stop before then replaces the
    // code.
    run->loop->exit();
}

QWidget* ModalWindow::modalWindow()
{
    return modalWindowRuns().empty() ? nullptr : modalWindowRuns().back()->window.data();
}

} // namespace platform
