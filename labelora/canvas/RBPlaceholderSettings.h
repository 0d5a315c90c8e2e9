// The placeholder settings sheet: the kind, prompt, prompt place and direction,
// colour, pattern, prompt colour and outline of a placeholder graphic, or, in
// its background form, of the page background placeholder.
#pragma once

#include "platform/foundation/Color.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QCheckBox;
class QComboBox;
class QDialog;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;
class RBPlaceholderSettings;

class RBPlaceholderSettingsDelegate {
public:
    virtual ~RBPlaceholderSettingsDelegate() = default;
    // The sheet has closed; save is true for OK. The getters still answer.
    virtual void placeholderSheet(RBPlaceholderSettings* sheet, bool didDismissWithSave) = 0;
};

class RBPlaceholderSettings : public QObject {
public:
    explicit RBPlaceholderSettings(bool forBackgroundPlaceholder, QObject* parent = nullptr);
    ~RBPlaceholderSettings() override;

    RBPlaceholderSettingsDelegate* delegate() const { return _delegate; }
    void setDelegate(RBPlaceholderSettingsDelegate* delegate) { _delegate = delegate; }
    bool isBackgroundPlaceholder() const { return _isBackgroundPlaceholder; }

    // The form in use, made on first use; shown as a sheet by its owner.
    QDialog* window();
    // Shows the sheet on the window; closing it tells the delegate.
    void beginSheet(QWidget* parentWindow);

    // Before the form exists the setters keep the values for its making.
    QString typeString() const;
    void setTypeString(const QString& type);
    QString promptString() const;
    void setPromptString(const QString& prompt);
    qint64 promptLocation() const;
    void setPromptLocation(qint64 location);
    bool promptIsVertical() const;
    void setPromptIsVertical(bool vertical);
    platform::ColorRef color() const;
    void setColor(const platform::ColorRef& color);
    qint64 patternIndex() const;
    void setPatternIndex(qint64 index);
    platform::ColorRef labelColor() const;
    void setLabelColor(const platform::ColorRef& color);
    bool hideOutline() const;
    void setHideOutline(bool hide);

    // OK or Cancel of either form.
    void cancelOrOKAction(QPushButton* sender);
    // A kind was chosen: the prompt and the colour follow it.
    void typePopupAction();

    // The kinds offered, as the pop-up titles them (sub-kinds indented).
    static QStringList placeholderKinds();
    static constexpr qint64 numberOfPatterns = 6;

    // Outlets.
    QComboBox* _typePopup = nullptr;
    QPlainTextEdit* _promptTextView = nullptr;
    QComboBox* _promptPopup = nullptr;
    QComboBox* _promptVerticalPopup = nullptr;
    QCheckBox* _hideOutlineCheckbox = nullptr;
    QToolButton* _colorWell = nullptr;
    QComboBox* _patternPopup = nullptr;
    QToolButton* _labelColorWell = nullptr;
    QPushButton* _OKButton = nullptr;
    QPushButton* _cancelButton = nullptr;

private:
    void awakeFromNib();
    QDialog* makeForm(bool background);
    static platform::ColorRef wellColor(const QToolButton* well);
    static void setWellColor(QToolButton* well, const platform::ColorRef& color);

    RBPlaceholderSettingsDelegate* _delegate = nullptr;
    bool _isBackgroundPlaceholder;
    // The sheet's window may come to belong to the window it is shown on.
    QPointer<QDialog> _window;
    // Handed over before the form exists.
    QString _typeStr;
    QString _promptStr;
    qint64 _promptLocation = 0;
    bool _promptIsVertical = false;
    platform::ColorRef _color;
    qint64 _patternIndex = 0;
    platform::ColorRef _labelColor;
    bool _hideOutline = false;
};
