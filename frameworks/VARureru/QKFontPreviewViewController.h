// The font preview: every installed face set in a sample text at a chosen
// size, one row per face. Choosing a row or a size changes the selected font
// (in the preview's size) and tells the observers; so does a font set from
// outside.
#pragma once

#include "platform/text/Font.h"
#include "platform/text/FontManager.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QLineEdit;
class QListWidget;
class QSlider;
class QLabel;
class QWidget;

class QKFontPreviewViewController : public QObject {
    Q_OBJECT

public:
    static constexpr double defaultPreviewFontSize = 24;
    static constexpr double minimumPreviewFontSize = 6;
    static constexpr double maximumPreviewFontSize = 144;

    // The view's layout is named as the interface file it stands for.
    explicit QKFontPreviewViewController(const QString& nibName, QObject* parent = nullptr);
    ~QKFontPreviewViewController() override;

    // Made on first use; its parent owns it once it is placed.
    QWidget* view();

    QString previewString() const { return _previewString; }
    void setPreviewString(const QString& text);
    std::optional<platform::Font> selectedFont() const { return _selectedFont; }
    // Selects the font's row and takes its size as the preview size.
    void setSelectedFont(const platform::Font& font);
    double previewFontSize() const { return _previewFontSize; }
    void setPreviewFontSize(double size);

    // The rows: each face of each family, families sorted case aside.
    struct Row {
        QString family;
        platform::FontMember member;
    };
    const QList<Row>& rows() const { return _rows; }
    QListWidget* fontList() const { return _fontList; }
    QSlider* sizeSlider() const { return _sizeSlider; }
    QLineEdit* sampleField() const { return _sampleField; }
    // The row the user chose, as a click on it does.
    void chooseRow(int row);

signals:
    void selectedFontChanged();
    void previewFontSizeChanged();

private:
    void makeView();
    void fillList();
    void selectRowOfFont(const platform::Font& font);
    QString sampleText(const Row& row) const;

    QString _nibName;
    QPointer<QWidget> _view;
    QListWidget* _fontList = nullptr;
    QSlider* _sizeSlider = nullptr;
    QLabel* _sizeLabel = nullptr;
    QLineEdit* _sampleField = nullptr;
    QList<Row> _rows;
    QString _previewString;
    std::optional<platform::Font> _selectedFont;
    double _previewFontSize = defaultPreviewFontSize;
    bool _settingFromOutside = false;
};
