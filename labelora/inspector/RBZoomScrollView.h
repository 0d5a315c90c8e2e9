// The scroll view of the design pages: beside its horizontal scroller it
// holds the zoom pop-up (the preset percentages, an empty item and the custom
// one), the layer pop-up (the layer names, a separator and "Edit Layers...")
// and the resolution pop-up (an image button with a menu); it shows rulers.
#pragma once

#include "platform/appkit/RulerScrollView.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <functional>

class QComboBox;
class QToolButton;

class RBZoomScrollView : public platform::RulerScrollView {
public:
    // The zoom pop-up's item that shows a custom percentage; the presets are
    // items 0 to 13.
    static constexpr int CustomZoomItem = 15;

    explicit RBZoomScrollView(QWidget* parent = nullptr);

    // Told the index of the item chosen.
    using PopupAction = std::function<void(qint64 index)>;
    void setZoomPopupAction(PopupAction action) { _zoomAction = std::move(action); }
    void setLayerPopupAction(PopupAction action) { _layerAction = std::move(action); }
    void setDpiPopupAction(PopupAction action) { _dpiAction = std::move(action); }

    static const QStringList& zoomPercentTitles();
    // Shows the percentage in the zoom pop-up's last item and selects it.
    void setZoomPercent(qint64 percent);
    QComboBox* zoomPopup() const { return _zoomPopup; }

    void addLayerPopup();
    void insertLayerName(const QString& name, qint64 index);
    void removeAllLayerNames();
    void selectLayerNameAtIndex(qint64 index);
    qint64 numberOfLayerNames() const;
    // "Edit Layers...", the last item.
    qint64 editLayersItemIndex() const { return numberOfLayerNames() + 1; }
    QComboBox* layerPopup() const { return _layerPopup; }

    void addDpiPopup();
    QToolButton* dpiPopupButton() const { return _dpiPopup; }
    // Rebuilds the menu from titles and image names; an empty title is a separator.
    void setDpiItems(const QList<QPair<QString, QString>>& titlesAndImages);
    // Checks that item and no other.
    void selectDpiItemAtIndex(qint64 index);
    qint64 indexOfSelectedDpiItem() const;
    QString dpiItemTitleAtIndex(qint64 index) const;
    qint64 numberOfDpiItems() const;
    // The button's image, and the one shown while it is pressed.
    void setDpiPopupImages(const QString& imageName, const QString& alternateImageName);
    QString dpiPopupImageName() const { return _dpiImageName; }

private:
    QComboBox* _zoomPopup;
    QComboBox* _layerPopup = nullptr;
    QToolButton* _dpiPopup = nullptr;
    QString _dpiImageName;
    PopupAction _zoomAction;
    PopupAction _layerAction;
    PopupAction _dpiAction;
};
