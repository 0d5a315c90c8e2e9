// The inspector's text panels as the controller shows them: each refresh runs
// only while its panel is shown for a selection on a canvas.
#include "labelora/inspector/HUDWindowController.h"

#include "labelora/inspector/HUDContactFieldPanel.h"
#include "labelora/inspector/HUDCurvedTextPanel.h"
#include "labelora/inspector/HUDFontPanel.h"
#include "labelora/inspector/HUDFontPreviewPanel.h"
#include "labelora/inspector/HUDTextAlignmentButtons.h"
#include "labelora/inspector/HUDTypographyPanel.h"

namespace {

// The tag must match first, then there must be a canvas, then a selection that is not empty. A
// refresh that fails one of these is dropped, not queued, so the panel needs a fresh call once it
// is shown.
bool showsPanel(const HUDWindowController& controller, qint64 tag)
{
    return controller.toolTag() == tag && controller.graphicView()
        && !controller.selectedGraphics().isEmpty();
}

} // namespace

void HUDWindowController::updateFontTools()
{
    if (_fontPanel && showsPanel(*this, FontToolTag))
        _fontPanel->updateFontTools();
}

void HUDWindowController::updateFontPreviewTools()
{
    if (_fontPreviewPanel && showsPanel(*this, FontPreviewToolTag))
        _fontPreviewPanel->updateFontPreviewTools();
}

void HUDWindowController::updateTypographyTools()
{
    if (_typographyPanel && showsPanel(*this, TypographyToolTag))
        _typographyPanel->updateTypographyTools();
}

void HUDWindowController::updateContactFieldTools()
{
    if (_contactFieldPanel && showsPanel(*this, ContactFieldsToolTag))
        _contactFieldPanel->updateContactFieldTools();
}

void HUDWindowController::updateCurvedTextTools()
{
    // The tool tag and the canvas are not checked here, so a selection is enough to refresh this
    // panel even while another tool is shown.
    if (_curvedTextPanel && !_selectedGraphics.isEmpty())
        _curvedTextPanel->updateCurvedTextTools();
}

void HUDWindowController::updateTextAlignmentButtons()
{
    // The alignment buttons belong to the font panel. They are refreshed without the showsPanel
    // test, so they also follow a change to an empty selection.
    if (_fontPanel)
        _fontPanel->alignmentButtons()->updateTextAlignmentButtons();
}

QString HUDWindowController::faceNameForFont(const platform::Font& font) const
{
    // The lookup is static and works without a font panel.
    return HUDFontPanel::faceNameForFont(font);
}
