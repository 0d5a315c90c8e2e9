// One of the browser's five content views: its main list or grid between
// the path bar row (and a search row) at the top and a row of controls at
// the bottom; the small controls keep their distance from a corner or from
// the bottom edge as the view resizes.
#pragma once

#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class YTContentView : public QWidget {
public:
    enum class Anchor { TopLeft, TopRight, BottomLeft, BottomRight, Bottom };

    explicit YTContentView(QWidget* parent = nullptr);

    // The widget that fills the middle; a search field shown above it.
    void setMainView(QWidget* view);
    QWidget* mainView() const { return _mainView; }
    void setSearchField(QWidget* field);
    // How much further down the main view reaches (negative: less far).
    void setMainViewBottomExtension(int points);

    // Keeps the child where it is now, measured from the corner (or only
    // from the bottom edge, leaving its x to the caller).
    void anchor(QWidget* child, Anchor anchor);
    void layOut();

    static constexpr int topRowHeight = 26;
    static constexpr int searchRowHeight = 26;
    static constexpr int bottomRowHeight = 26;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Anchored {
        QPointer<QWidget> widget;
        Anchor anchor;
        QPoint distance;
    };
    QPointer<QWidget> _mainView;
    QPointer<QWidget> _searchField;
    int _bottomExtension = 0;
    QList<Anchored> _anchored;
};
