/*
 * Attaches a dialog to one window and reports how it ended. A map keyed by window holds the dialog
 * and its handler from beginSheet until endSheet, which the dialog's finished signal or a caller
 * reaches. With no free window to attach to, the dialog runs to its end inside beginSheet and the
 * map is not touched.
 */
#include "platform/appkit/Sheet.h"

#include "platform/appkit/WindowPlacement.h"
#include "platform/foundation/RunLoop.h"

#include <QDialog>
#include <QPointer>

#include <map>

namespace platform {

namespace {

struct Session {
    QPointer<QDialog> sheet;
    Sheet::EndHandler handler;
};

// Sheets by the window they are on.
std::map<const QWidget*, Session>& sessions()
{
    static std::map<const QWidget*, Session> all;
    return all;
}

const QWidget* windowOf(const QDialog* sheet)
{
    for (const auto& [window, session] : sessions()) {
        if (session.sheet == sheet)
            return window;
    }
    return nullptr;
}

} // namespace

void Sheet::beginSheet(QDialog* sheet, QWidget* window, EndHandler handler)
{
    if (!sheet)
        return;
    if (!window || attachedSheet(window)) {
        // The inner scope ends the modal session before the handler runs.
        qint64 code = ModalResponseCancel;
        {
            RunLoop::ModalSession modal;
            code = sheet->exec() == QDialog::Accepted ? ModalResponseOK : ModalResponseCancel;
        }
        if (handler)
            handler(code);
        return;
    }
    // An entry left by a deleted dialog is overwritten here, since attachedSheet reports null for
    // it.
    sessions()[window] = Session { sheet, std::move(handler) };
    QObject::connect(sheet, &QDialog::finished, sheet, [sheet](int result) {
        endSheet(sheet, result == QDialog::Accepted ? ModalResponseOK : ModalResponseCancel);
    });
    // When the window dies first, the entry goes and its handler is dropped uncalled.
    QObject::connect(window, &QObject::destroyed, [window] { sessions().erase(window); });
    sheet->setParent(window, sheet->windowFlags() | Qt::Sheet);
    sheet->setWindowModality(Qt::WindowModal);
    placeWindow(sheet, window);
    const QSize placedSize = sheet->size();
    sheet->show();
    // A dialog that takes its size as it shows (a message box) is placed again at that size.
    if (sheet->size() != placedSize)
        placeWindow(sheet, window);
}

void Sheet::endSheet(QDialog* sheet, qint64 returnCode)
{
    const QWidget* window = windowOf(sheet);
    if (!window)
        return;
    // The entry leaves the map before the handler runs, so the handler can begin another sheet on
    // the same window.
    auto node = sessions().extract(window);
    EndHandler handler = std::move(node.mapped().handler);
    QObject::disconnect(sheet, &QDialog::finished, sheet, nullptr);
    sheet->hide();
    if (handler)
        handler(returnCode);
}

QDialog* Sheet::attachedSheet(const QWidget* window)
{
    const auto it = sessions().find(window);
    return it == sessions().end() ? nullptr : it->second.sheet.data();
}

} // namespace platform
