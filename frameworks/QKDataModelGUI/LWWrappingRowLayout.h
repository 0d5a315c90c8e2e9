// A row of equally wide fields that wraps onto further rows, columns kept,
// when the width cannot give each field room for a few characters of text.
#pragma once

#include <QLayout>
#include <QList>

class LWWrappingRowLayout : public QLayout {
public:
    explicit LWWrappingRowLayout(QWidget* parent = nullptr);
    ~LWWrappingRowLayout() override;

    // How many characters of its font every field has room for, at the least.
    int minimumCharacters() const { return _minimumCharacters; }
    void setMinimumCharacters(int characters);

    // The fields on one row at that width (hidden ones left out).
    int itemsPerRow(int width) const;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    QList<QLayoutItem*> shownItems() const;
    int minimumItemWidth(const QList<QLayoutItem*>& items) const;
    int rowHeight(const QList<QLayoutItem*>& items) const;
    int rowsAt(int width, const QList<QLayoutItem*>& items) const;

    QList<QLayoutItem*> _items;
    int _minimumCharacters = 8;
};
