// The advanced-find sheet of the contacts tab: rows of criterion, operator
// and text combined by "all" or "any"; Search builds the search session that
// the organizer window hands to the tab. The window and its rows stay between
// searches; Cancel keeps the last session, Clear drops it.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QDialog;
class QWidget;
class QKContactSearchSession;

class LWFindWinController : public QObject {
    Q_OBJECT
public:
    // The codes the sheet ends with.
    static constexpr qint64 searchReturnCode = -1000;
    static constexpr qint64 cancelReturnCode = -1001;

    explicit LWFindWinController(QObject* parent = nullptr);
    ~LWFindWinController() override;

    // The sheet's window, made on first use.
    QDialog* window();
    // Shows the sheet on the organizer window; didEnd gets the return code.
    void beginSheet(QWidget* window, std::function<void(qint64 returnCode)> didEnd);

    // The session of the last Search; null after Clear or before any.
    std::shared_ptr<QKContactSearchSession> searchSession() const { return _searchSession; }

    virtual void searchClicked();
    void cancelClicked();
    void clearClicked();

protected:
    // Ends the sheet with the code.
    void endSheet(qint64 returnCode);
    std::shared_ptr<QKContactSearchSession> _searchSession;

private:
    QPointer<QDialog> _window;
};
