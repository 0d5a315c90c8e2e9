// The advanced-find sheet of the contacts tab: rows of criterion, operator
// and text combined by "all" or "any"; Search builds the search session that
// the organizer window hands to the tab. The window and its rows stay between
// searches; Cancel keeps the last session, Clear drops it. A subclass gives
// its own kind of row and its own search.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QComboBox;
class QDialog;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;
class LWFindTableCellController;
class QKContactSearchSession;

class LWFindWinController : public QObject {
    Q_OBJECT
public:
    // The codes the sheet ends with.
    static constexpr qint64 searchReturnCode = -1000;
    static constexpr qint64 cancelReturnCode = -1001;

    explicit LWFindWinController(QObject* parent = nullptr);
    ~LWFindWinController() override;

    // The sheet's window with its first row, made on first use.
    QDialog* window();
    // Shows the sheet on the organizer window; didEnd gets the return code.
    void beginSheet(QWidget* window, std::function<void(qint64 returnCode)> didEnd);

    // The session of the last Search; null after Clear or before any.
    std::shared_ptr<QKContactSearchSession> searchSession() const { return _searchSession; }

    // The rows, top to bottom (there is always one).
    const QList<LWFindTableCellController*>& cellControllers();
    // A new row right after the given one; nothing (null) when it is not a row here.
    LWFindTableCellController* insertRowAfterRowWithController(LWFindTableCellController* cell);
    // Takes the row out unless it is the last one.
    void removeRowWithController(LWFindTableCellController* cell);

    virtual void searchClicked();
    void cancelClicked();
    virtual void clearClicked();

protected:
    // A new row of this sheet's kind.
    virtual LWFindTableCellController* autoreleasedCellController();
    // The row above the rows, holding the logic pop-up; subclasses add their choices.
    QHBoxLayout* choicesLayout() const { return _choices; }
    // The logic code of the chosen item (1 every row, 2 any row).
    int searchLogic() const;
    // Ends the sheet with the code.
    void endSheet(qint64 returnCode);
    std::shared_ptr<QKContactSearchSession> _searchSession;

private:
    void addRow(int index);
    // Grows or shrinks the window by one row, its top edge staying.
    void resizeWindowByRows(int rows);

    QPointer<QDialog> _window;
    QList<LWFindTableCellController*> _cellControllers;
    QHBoxLayout* _choices = nullptr;
    QVBoxLayout* _rows = nullptr;
    QComboBox* _searchLogicPopUp = nullptr;
};
