// One block of a contact card: a title with its disclosure, above the content
// of a block content controller, which the block owns.
#pragma once

#include <QFont>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QVariantList>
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
    // The labels a new record's entries start with ("LabelTemplate").
    const QVariantList& labelTemplate() const { return _labelTemplate; }
    void setLabelTemplate(const QVariantList& labels) { _labelTemplate = labels; }
    bool alwaysShow() const { return _alwaysShow; }
    void setAlwaysShow(bool alwaysShow) { _alwaysShow = alwaysShow; }

    LWBlockContentViewController* contentViewController() const { return _content.get(); }
    void setContentViewController(std::unique_ptr<LWBlockContentViewController> controller);
    LWBlockHolderView* blockHolderView() const;

    // Reach every control of the block.
    void setEditable(bool editable);
    void setEnabled(bool enabled);
    bool isEditable() const { return _editable; }

    // The merge window's mark: a property of the block was added (green) or overwritten (orange).
    enum class Mark { None, Added, Overwritten };
    Mark mark() const { return _mark; }
    void setMark(Mark mark);

    void applyTheme(const LWTheme& theme);
    void setZoomFactor(double zoom);

signals:
    void expandedChanged(bool expanded);

private:
    // The theme's title font at the card's zoom.
    void showTitleFont();

    int _blockID = -1;
    int _columnsSpanned = 1;
    bool _expanded = true;
    bool _alwaysShow = false;
    Mark _mark = Mark::None;
    bool _editable = true;
    QVariantList _labelTemplate;
    std::unique_ptr<LWBlockContentViewController> _content;
    QToolButton* _disclosure;
    QLabel* _titleLabel;
    QLabel* _markLabel;
    QVBoxLayout* _layout;
    QFont _titleFont;
    QSize _disclosureIconSize;
    double _zoomFactor = 1.0;
};
