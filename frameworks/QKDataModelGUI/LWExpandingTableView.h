// A table of a card block that grows with its rows instead of scrolling, so
// that the block, not the table, takes the height.
#pragma once

#include <QTableWidget>

class LWExpandingTableView : public QTableWidget {
    Q_OBJECT
public:
    explicit LWExpandingTableView(QWidget* parent = nullptr);

    // Sets the height to fit the header and every row.
    void fitHeightToRows();

protected:
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    int rowsHeight() const;
};
