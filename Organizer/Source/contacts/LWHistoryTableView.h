// The attachments block's table: Delete and Backspace remove the selected
// row through the block; drops go to the block, and a drag that started in
// this table is refused.
#pragma once

#include "frameworks/QKDataModelGUI/LWTableView.h"

#include <QPointer>

class LWBlockContentViewHistory;

class LWHistoryTableView : public LWTableView {
    Q_OBJECT
public:
    explicit LWHistoryTableView(LWBlockContentViewHistory* history, QWidget* parent = nullptr);

    LWBlockContentViewHistory* history() const { return _history; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Not owned; cleared when the block goes before its table.
    QPointer<LWBlockContentViewHistory> _history;
};
