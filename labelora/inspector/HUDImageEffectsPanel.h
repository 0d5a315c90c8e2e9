// The "Effects" tool panel: one effect of the graphic's effect stack at a
// time, chosen in a pop-up (shown at once as a preview, kept by the add
// button, taken off by the remove button), with up to five modifier rows,
// the effect's colour, the shape of the three mask effects with the masks of
// the mask library, and the effect's location handle on the canvas.
#pragma once

#include "labelora/inspector/RBMaskLibrary.h"

#include <QObject>

#include <array>
#include <optional>

class HUDLabel;
class HUDPopUpButton;
class HUDSlider;
class HUDTextField;
class HUDWindowController;
class QAction;
class QFrame;
class QWidget;
class RBCompImageButton;
class RBGraphic;

namespace platform {
class ColorWell;
}

class HUDImageEffectsPanel : public QObject {
public:
    static constexpr int rowCount = 6;
    // Before these list positions of the library's masks stands a separator.
    static constexpr std::array<qsizetype, 3> maskGroupStarts { 0, 4, 44 };
    // The title prefix of the effects the graphic has.
    static const QString bulletPrefix;

    // An empty library path means the bundle's mask library.
    HUDImageEffectsPanel(HUDWindowController& inspector, QWidget* view, const QString& maskLibraryPath = {});

    // updateImageEffectsTools.
    void update();
    // imageEffectsToolsAction: the target of every control of the panel.
    void action(QObject* sender);
    // Chooses the item (null: the mask effect's) and runs the pop-up's action.
    void chooseEffect(QAction* item);
    void applyNewSliderValue(int slider);
    void updateImageEffectModifierNamesForEffect(qint64 effect);
    void updateImageEffectControlsForGraphic(const RBGraphic& graphic);
    void setImageEffectsWindowHeightForEffect(qint64 effect, bool animate);
    void initializeEffectLocationInGraphic();
    // A selection or tool change: the next effect chosen is a preview again.
    void forgetAddedEffect() { _effectWasAdded = false; }
    // Loads the mask list on first use and fits the mask-shape pop-up to the effect.
    void loadMasksForEffect(qint64 effect);

    bool effectWasAdded() const { return _effectWasAdded; }
    // The library's masks, sorted by index; none before they were loaded or when they could not be.
    const std::optional<QList<RBMaskLibrary::MaskRef>>& masks() const { return _masks; }

    HUDPopUpButton* effectPopup() const { return _imageEffectPopup; }
    HUDPopUpButton* maskShapePopup() const { return _imageEffectPopup0; }
    HUDSlider* slider(int row) const { return _sliders[std::size_t(row)]; }
    HUDTextField* field(int row) const { return _fields[std::size_t(row)]; }
    HUDLabel* label(int row) const { return _labels[std::size_t(row)]; }
    QWidget* rowView(int row) const { return _rowViews[std::size_t(row)]; }
    QWidget* maskRowView() const { return _imageEffectPopup0View; }
    QWidget* colorRowView() const { return _imageEffectColorView; }
    platform::ColorWell* colorWell() const { return _imageEffectColor; }
    RBCompImageButton* addButton() const { return _addEffectButton; }
    RBCompImageButton* removeButton() const { return _removeEffectButton; }
    RBCompImageButton* maskLeftButton() const { return _maskEffectLeftButton; }
    RBCompImageButton* maskRightButton() const { return _maskEffectRightButton; }
    RBCompImageButton* maskReverseButton() const { return _maskEffectReverseButton; }
    RBCompImageButton* maskRotateButton() const { return _maskEffectRotateButton; }
    QFrame* dividerLine() const { return _dividerLine; }

private:
    void buildEffectPopup(QWidget* view);
    void buildMaskRow(QWidget* view);
    qint64 selectedEffect() const;
    void effectPopupAction(qint64 effect, const QList<std::shared_ptr<RBGraphic>>& graphics);
    void applyToGraphic(QObject* sender, qint64 effect, RBGraphic& graphic);
    void applyMaskShape(qint64 effect, RBGraphic& graphic);
    void stepMaskShape(int step);
    // Keeps the items up to the square and appends the other shapes and the library's masks.
    void fillMaskShapePopup();

    HUDWindowController& _inspector;
    HUDPopUpButton* _imageEffectPopup = nullptr;
    HUDPopUpButton* _imageEffectPopup0 = nullptr;
    std::array<HUDSlider*, rowCount> _sliders {};
    platform::ColorWell* _imageEffectColor = nullptr;
    std::array<HUDLabel*, rowCount> _labels {};
    std::array<HUDTextField*, rowCount> _fields {};
    QWidget* _imageEffectPopup0View = nullptr;
    std::array<QWidget*, rowCount> _rowViews {};
    QWidget* _imageEffectColorView = nullptr;
    RBCompImageButton* _addEffectButton = nullptr;
    RBCompImageButton* _removeEffectButton = nullptr;
    QFrame* _dividerLine = nullptr;
    RBCompImageButton* _maskEffectLeftButton = nullptr;
    RBCompImageButton* _maskEffectRightButton = nullptr;
    RBCompImageButton* _maskEffectReverseButton = nullptr;
    RBCompImageButton* _maskEffectRotateButton = nullptr;
    bool _effectWasAdded = false;
    RBMaskLibrary _maskLibrary;
    std::optional<QList<RBMaskLibrary::MaskRef>> _masks;
};
