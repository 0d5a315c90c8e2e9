// A contact card: one record shown as block views in columns, with an
// optional banner on top, zoomable.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"
#include "platform/foundation/Color.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

class LWBlockHolderViewController;
class LWBlockView;
class LWTheme;

class LWBlockHolderView : public QWidget {
    Q_OBJECT
public:
    // A page holder grows to the height of its blocks and fills its width.
    explicit LWBlockHolderView(QWidget* parent = nullptr, bool isPageHolder = true);
    ~LWBlockHolderView() override;

    bool isPageHolder() const { return _isPageHolder; }

    const QKRecordRef& record() const { return _record; }
    // Shows the record: every block is handed it and loads it.
    void setRecord(const QKRecordRef& record);
    QKLibrary* library() const { return _library; }
    void setLibrary(QKLibrary* library) { _library = library; }
    // Ends the typing in a field of the card, so that the record holds it.
    void commitEditing();
    // Hands the record to every block again and lets each show it.
    void loadRecordIntoViews();

    double zoomFactor() const { return _zoomFactor; }
    void setZoomFactor(double zoom);

    const QList<LWBlockView*>& blockViewArray() const { return _blockViews; }
    QList<LWBlockView*> blockViewsWithBlockID(int blockID) const;
    void addBlockView(LWBlockView* blockView);
    void insertBlockView(LWBlockView* blockView, qsizetype index);
    void removeBlockView(LWBlockView* blockView);
    void removeAllBlockViews();

    LWBlockHolderViewController* controller() const { return _controller; }
    void setController(LWBlockHolderViewController* controller) { _controller = controller; }
    const LWTheme& theme() const;

    // Every block's controls.
    void setEditable(bool editable);
    void setEnabled(bool enabled);
    bool isEditable() const { return _editable; }

    // The banner of the merge and review windows.
    bool usesBanner() const { return _usesBanner; }
    void setUsesBanner(bool uses);
    platform::ColorRef bannerColor() const { return _bannerColor; }
    void setBannerColor(const platform::ColorRef& color);
    QString bannerString() const { return _bannerString; }
    void setBannerString(const QString& text);
    int bannerHeight() const;
    // Properties a merge added or overwrote; their blocks show a mark.
    void setPersonAddedProperties(const QStringList& added, const QStringList& overwritten);
    bool isAddedProperty(const QString& property) const { return _addedProperties.contains(property); }
    bool isOverwrittenProperty(const QString& property) const
    {
        return _overwrittenProperties.contains(property);
    }

    // Scrolls the enclosing scroll area so that the point is at its top left.
    void scrollPoint(const QPoint& point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A page holder is as wide as the view it is shown in, and lays its blocks
    // out again when that view's width changes.
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool _isPageHolder;
    QKRecordRef _record;
    QKLibrary* _library = nullptr;
    double _zoomFactor = 1.0;
    QList<LWBlockView*> _blockViews;
    LWBlockHolderViewController* _controller = nullptr; // cleared by the controller when it goes
    bool _editable = true;
    bool _usesBanner = false;
    platform::ColorRef _bannerColor;
    QString _bannerString;
    QSet<QString> _addedProperties;
    QSet<QString> _overwrittenProperties;
};
