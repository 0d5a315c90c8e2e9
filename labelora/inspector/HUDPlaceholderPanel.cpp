/*
 * Mirrors the first selected graphic's placeholder state in a check box and sends clicks to the
 * canvas. togglePlaceholder() is static and takes its box as an argument, so it also works for a
 * box outside this panel.
 */
#include "labelora/inspector/HUDPlaceholderPanel.h"

#include "labelora/inspector/HUDCheckbox.h"
#include "labelora/inspector/HUDWindowController.h"
#include "labelora/model/RBGraphic.h"

#include <QWidget>

HUDPlaceholderPanel::HUDPlaceholderPanel(HUDWindowController& inspector, QWidget* view)
    : QObject(view)
    , _inspector(inspector)
{
    _placeholderCheckbox = new HUDCheckbox(QStringLiteral("Image Placeholder"), view);
    _placeholderCheckbox->setGeometry(10, 10, 200, 18);
    // clicked, unlike toggled, is not emitted by setChecked(), so update() and togglePlaceholder()
    // can set the box without coming back here.
    connect(_placeholderCheckbox, &QAbstractButton::clicked, this, [this] { action(_placeholderCheckbox); });
}

void HUDPlaceholderPanel::update()
{
    if (!_inspector.selectedGraphics().isEmpty())
        _placeholderCheckbox->setChecked(_inspector.selectedGraphics().front()->isPlaceholder());
}

void HUDPlaceholderPanel::action(QObject* sender)
{
    if (sender == _placeholderCheckbox)
        togglePlaceholder(_inspector, *_placeholderCheckbox);
}

void HUDPlaceholderPanel::togglePlaceholder(HUDWindowController& inspector, QCheckBox& box)
{
    const bool clicked = box.isChecked();
    box.setChecked(!clicked);
    if (RBInspectedCanvas* canvas = inspector.graphicView())
        canvas->defineAsPlaceholder(box.isChecked());
    // The box shows the click even when there is no canvas to act on it.
    box.setChecked(clicked);
}
