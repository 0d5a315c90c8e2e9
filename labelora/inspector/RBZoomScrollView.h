// The scroll view of the design pages: beside its horizontal scroller it
// holds the zoom pop-up (the preset percentages, an empty item and the custom
// one), the resolution pop-up and the layer pop-up (the layer names, a
// separator and "Edit Layers..."), from the left in that order; it shows rulers.
#pragma once

#include "platform/appkit/RulerScrollView.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <functional>

class QKPopUpImageButton;

class RBZoomScrollView : public platform::RulerScrollView {
public:
    // The zoom pop-up's item that shows a custom percentage; the presets are
    // items 0 to 13.
    static constexpr int CustomZoomItem = 15;

    explicit RBZoomScrollView(QWidget* parent = nullptr);

    // Told the index of the item chosen.
    using PopupAction = std::function<void(qint64 index)>;
    void setZoomPopupAction(PopupAction action);
    void setLayerPopupAction(PopupAction action);
    void setDpiPopupAction(PopupAction action);

    static const QStringList& zoomPercentTitles();
    // Shows the percentage in the zoom pop-up's last item and selects it.
    void setZoomPercent(qint64 percent);
    QKPopUpImageButton* zoomPopup() const { return _zoomPopupButton; }

    void addLayerPopup();
    void insertLayerName(const QString& name, qint64 index);
    void removeLayerNameAtIndex(qint64 index);
    // Leaves the separator and "Edit Layers...".
    void removeAllLayerNames();
    void selectLayerNameAtIndex(qint64 index);
    qint64 numberOfLayerNames() const;
    // "Edit Layers...", the last item.
    qint64 editLayersItemIndex() const { return numberOfLayerNames() + 1; }
    QKPopUpImageButton* layerPopup() const { return _layerPopupButton; }

    void addDpiPopup();
    QKPopUpImageButton* dpiPopupButton() const { return _dpiPopupButton; }
    // Rebuilds the menu from titles and image names; an empty title is a separator.
    void setDpiItems(const QList<QPair<QString, QString>>& titlesAndImages);
    void selectDpiItemAtIndex(qint64 index);
    qint64 indexOfSelectedDpiItem() const;
    QString dpiItemTitleAtIndex(qint64 index) const;
    qint64 numberOfDpiItems() const;
    // The button's image, and the one shown while it is pressed.
    void setDpiPopupImages(const QString& imageName, const QString& alternateImageName);
    QString dpiPopupImageName() const { return _dpiImageName; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Keeps room left of the horizontal scroller for zoom, dpi and layer, in
    // that order, and lays the pop-ups over it.
    void reserveRoom();
    void placePopups();
    // The layer pop-up as wide as its longest layer name needs, never below its image's width.
    void fitLayerPopupToNames();

    // Children of the scroll view.
    QKPopUpImageButton* _zoomPopupButton;
    QKPopUpImageButton* _layerPopupButton = nullptr;
    QKPopUpImageButton* _dpiPopupButton = nullptr;
    // The room each pop-up keeps beside the scroller, children of the scroller's row.
    QWidget* _zoomRoom;
    QWidget* _layerRoom = nullptr;
    QWidget* _dpiRoom = nullptr;
    QString _dpiImageName;
};
