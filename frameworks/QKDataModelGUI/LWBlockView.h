// One block of a contact card: a title with its disclosure, above the content
// of a block content controller, which the block owns.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class LWBlockContentViewController;
class LWBlockHolderView;
class LWTheme;
class QLabel;
class QToolButton;
class QVBoxLayout;

class LWBlockView : public QWidget {
    Q_OBJECT
public:
    explicit LWBlockView(QWidget* parent = nullptr);
    ~LWBlockView() override;

    // The block's kind ("ID" of its "BlockDefaults" entry).
    int blockID() const { return _blockID; }
    void setBlockID(int blockID) { _blockID = blockID; }
    QString title() const;
    void setTitle(const QString& title);
    int columnsSpanned() const { return _columnsSpanned; }
    void setColumnsSpanned(int columns) { _columnsSpanned = columns; }
    // A collapsed block shows only its title.
    bool isExpanded() const { return _expanded; }
    void setExpanded(bool expanded);
    bool alwaysShow() const { return _alwaysShow; }
    void setAlwaysShow(bool alwaysShow) { _alwaysShow = alwaysShow; }

    LWBlockContentViewController* contentViewController() const { return _content.get(); }
    void setContentViewController(std::unique_ptr<LWBlockContentViewController> controller);
    LWBlockHolderView* blockHolderView() const;

    // Reach every control of the block.
    void setEditable(bool editable);
    void setEnabled(bool enabled);
    bool isEditable() const { return _editable; }

    void applyTheme(const LWTheme& theme);
    void setZoomFactor(double zoom);

signals:
    void expandedChanged(bool expanded);

private:
    int _blockID = -1;
    int _columnsSpanned = 1;
    bool _expanded = true;
    bool _alwaysShow = false;
    bool _editable = true;
    std::unique_ptr<LWBlockContentViewController> _content;
    QToolButton* _disclosure;
    QLabel* _titleLabel;
    QVBoxLayout* _layout;
};
