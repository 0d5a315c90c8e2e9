// The agenda's table: rows of a data source, either across the full width or
// in columns of images and texts, each painted over the agenda's background.
// It never scrolls; what does not fit is cut.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

class LWDAWCTableView;

class LWDAWCTableDataSource {
public:
    virtual ~LWDAWCTableDataSource() = default;
    virtual int numberOfRowsInTableView(const LWDAWCTableView* tableView) const = 0;
    // An empty column asks for the value of a row drawn across the full width:
    // a QString, an LWStyledText or a QImage; anything else draws nothing.
    virtual QVariant tableViewObjectValue(
        const LWDAWCTableView* tableView, const QString& column, int row) const = 0;
    virtual bool tableViewIsFullWidthRow(const LWDAWCTableView* tableView, int row) const = 0;
    virtual double tableViewHeightOfRow(const LWDAWCTableView* tableView, int row) const = 0;
};

class LWDAWCTableView : public QWidget {
public:
    struct Column {
        QString identifier;
        double width; // the last column takes what is left
    };

    explicit LWDAWCTableView(QWidget* parent = nullptr);

    void setDataSource(const LWDAWCTableDataSource* dataSource) { _dataSource = dataSource; }
    void setColumns(const QList<Column>& columns) { _columns = columns; }
    const QList<Column>& columns() const { return _columns; }

    double rowHeight() const { return _rowHeight; }
    void setRowHeight(double height) { _rowHeight = height; }
    double verticalIntercellSpacing() const { return 2.0; }
    // The font and colour of plain texts in the columns' cells.
    void setCellFont(const QFont& font);
    const QFont& cellFont() const { return _cellFont; }
    void setCellTextColor(const QColor& color);
    const QColor& cellTextColor() const { return _cellTextColor; }

    // The rectangles of a row and of a column's cell in it, in the view.
    QRectF rectOfRow(int row) const;
    QRectF frameOfCell(const QString& column, int row) const;
    void reloadData() { update(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawValue(QPainter& painter, const QVariant& value, const QRectF& rect) const;

    const LWDAWCTableDataSource* _dataSource = nullptr;
    QList<Column> _columns;
    double _rowHeight = 17;
    QFont _cellFont;
    QColor _cellTextColor = Qt::white;
};
