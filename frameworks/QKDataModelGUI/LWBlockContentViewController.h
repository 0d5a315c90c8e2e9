// The base of a block's content: it makes the block's view, shows the part of
// the card's record that the block is about and writes the user's edits back.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

class LWBlockHolderView;
class QGridLayout;
class QVBoxLayout;
class LWBlockView;
class LWTheme;
struct LWCardSettings;

// Posted by a block after each edit of its record (object: the block holder view).
extern const QString LWBlockViewRecordWasUpdatedNotification;
// Posted when the record's picture changed.
extern const QString LWBlockViewSummaryImageNeedsUpdateNotification;
// Posted with the changed property's name under "Property".
extern const QString LWBlockViewSummaryPropertyNeedsUpdateNotification;
extern const QString LWBlockViewPropertyKey; // "Property"

// Scales the fonts and spacing of a view and its subviews by the zoom factor.
void lwApplyZoom(QWidget* root, double zoom);

class LWBlockContentViewController : public QObject {
    Q_OBJECT
public:
    explicit LWBlockContentViewController(QObject* parent = nullptr);
    ~LWBlockContentViewController() override;

    // The class factory: a new controller of the class, not yet in a block.
    template <typename T> static std::unique_ptr<T> controller() { return std::make_unique<T>(); }

    // The block's content, made on first use.
    QWidget* view();
    bool isViewLoaded() const { return _view != nullptr; }

    const QKRecordRef& representedObject() const { return _representedObject; }
    virtual void setRepresentedObject(const QKRecordRef& record);
    // The library of the record the block showed last (kept while the record is new).
    QKLibrary* lastLibrary() const { return _lastLibrary; }
    void setLastLibrary(QKLibrary* library) { _lastLibrary = library; }

    LWBlockView* blockView() const;
    virtual void setBlockView(LWBlockView* blockView);
    LWBlockHolderView* blockHolderView() const;
    // The card's theme, or the default one outside a card.
    const LWTheme& theme() const;
    const LWCardSettings& settings() const;

    // Shows the represented object's values.
    virtual void loadRecordIntoView() { }
    // Whether the record holds anything this block shows.
    virtual bool hasContent() const { return false; }
    // The record properties the block shows.
    virtual QStringList propertiesShown() const { return {}; }
    // Drops entries the user left empty.
    virtual void pruneEmptyValues() { }

    bool isEditable() const { return _editable; }
    virtual void setEditable(bool editable);
    bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool enabled);
    virtual void setZoomFactor(double zoom);
    double zoomFactor() const { return _zoomFactor; }

    // The key loop inside the block.
    virtual QWidget* initialKeyView();
    virtual QWidget* lastKeyView();

protected:
    // Builds the content in the given, empty view.
    virtual void loadView(QWidget* view);
    // Writes a value and tells the card.
    void setRecordValue(const QVariant& value, const QString& property);
    void postRecordWasUpdated(const QString& property);
    // Lays the view out as a column whose first item is a grid of value rows;
    // the grid's column `stretchColumn` takes the spare width.
    struct RowGrid {
        QVBoxLayout* column;
        QGridLayout* rows;
    };
    static RowGrid addRowGrid(QWidget* view, int stretchColumn);

private:
    QKRecordRef _representedObject;
    QKLibrary* _lastLibrary = nullptr;
    QPointer<LWBlockView> _blockView;
    QPointer<QWidget> _view;
    bool _editable = true;
    bool _enabled = true;
    double _zoomFactor = 1.0;
};
