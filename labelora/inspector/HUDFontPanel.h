// The inspector's font panel: the family, face and size of the text with a
// size stepper, the text colour, the four alignment buttons and the button
// that opens the font preview. It reads and changes the text being edited
// on the canvas, or else the whole text of every selected graphic.
#pragma once

#include "platform/foundation/Color.h"
#include "platform/foundation/Range.h"
#include "platform/text/Font.h"
#include "platform/text/FontManager.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class HUDComboBox;
class HUDStepper;
class HUDTextAlignmentButtons;
class HUDWindowController;
class RBCompImageButton;
class QWidget;

namespace platform {
class ColorWell;
class TextStorage;
class AttributedString;
} // namespace platform

class HUDFontPanel : public QObject {
public:
    // A text's font: one common value each, or the mixed value (empty names, size 0).
    struct FontState {
        QString family;
        QString face;
        double size = 0;
        std::optional<platform::Font> font;
        platform::ColorRef color;
        QString selectedString;
        bool read = false;
    };

    HUDFontPanel(HUDWindowController& controller, QWidget* view);

    void updateFontTools();
    void fontToolsAction(QObject* sender);

    static QString faceNameForFont(const platform::Font& font);
    // The font state of one text; none for an empty text.
    static std::optional<FontState> fontStateOfText(const platform::AttributedString& text);
    // The font state of the editing target or of the graphics target.
    FontState selectedFontState() const;

    // Sets (or for none removes) the font over the range; undo restores each run's own font.
    void setFontForText(const std::shared_ptr<platform::TextStorage>& text, platform::Range range,
        const std::optional<platform::Font>& font) const;
    // Converts every run's font to the family, the face (a font name) and the
    // size (0 keeps it); answers the text's font at the range's start.
    std::optional<platform::Font> setFontForText(const std::shared_ptr<platform::TextStorage>& text,
        platform::Range range, const QString& family, const QString& face, double size) const;
    void setColorForText(const std::shared_ptr<platform::TextStorage>& text, platform::Range range,
        const platform::ColorRef& color, bool background) const;
    // One font converted the way a run is; none when the conversion gives none.
    static std::optional<platform::Font> convertFont(
        const platform::Font& font, const QString& family, const QString& face, double size);

    // The family box's list, sorted case-insensitively, and the chosen family's faces.
    const QStringList& fontFamilyArray();
    const QList<platform::FontMember>& fontFaceArray();
    static bool compareFontFamilyNames(const QString& a, const QString& b);
    // The first item that the typed text begins, case aside; the typed text when none.
    QString comboBoxCompletedString(HUDComboBox* box, const QString& typed);
    void comboBoxSelectionDidChange(HUDComboBox* box);
    // Up and down arrows in the two boxes; answers whether the key was taken.
    bool moveSelection(HUDComboBox* box, int direction);

    qint64 selectedFontFamilyIndex() const { return _selectedFontFamilyIndex; }
    qint64 selectedFontFaceIndex() const { return _selectedFontFaceIndex; }
    bool fontFamilyIsDirty() const { return _fontFamilyIsDirty; }
    bool fontFaceIsDirty() const { return _fontFaceIsDirty; }

    HUDComboBox* textFontBox() const { return _textFontBox; }
    HUDComboBox* textFaceBox() const { return _textFaceBox; }
    HUDComboBox* textSizeBox() const { return _textSizeBox; }
    HUDStepper* textSizeStepper() const { return _textSizeStepper; }
    platform::ColorWell* textColorButton() const { return _textColorButton; }
    RBCompImageButton* fontPreviewButton() const { return _fontPreviewButton; }
    HUDTextAlignmentButtons* alignmentButtons() const { return _alignmentButtons; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeControls(QWidget* view);
    void reloadFamilyBox();
    void reloadFaceBox();
    void showItem(HUDComboBox* box, qint64 index, const QString& text);
    void applyFontChange(const QString& family, const QString& face, double size);
    void applyColor();
    void nameUndoAction(const QString& key) const;

    HUDWindowController& _controller;
    HUDComboBox* _textFontBox = nullptr;
    HUDComboBox* _textFaceBox = nullptr;
    HUDComboBox* _textSizeBox = nullptr;
    HUDStepper* _textSizeStepper = nullptr;
    platform::ColorWell* _textColorButton = nullptr;
    RBCompImageButton* _fontPreviewButton = nullptr;
    HUDTextAlignmentButtons* _alignmentButtons = nullptr;

    QStringList _fontFamilyArray;
    bool _fontFamilyArrayMade = false;
    std::optional<QList<platform::FontMember>> _fontFaceArray;
    qint64 _selectedFontFamilyIndex = -1;
    qint64 _selectedFontFaceIndex = -1;
    bool _fontFamilyIsDirty = false;
    bool _fontFaceIsDirty = false;
    bool _familyBoxFilled = false;
};
