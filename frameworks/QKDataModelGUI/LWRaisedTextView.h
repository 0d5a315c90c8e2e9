// The card's text editor: a text view drawn raised over its block, whose
// completion follows the settings and whose source answers completions, and
// whose spell checking follows the settings.
#pragma once

#include <QColor>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>

#include <functional>

namespace platform {
class ContinuousSpellChecker;
}

class LWRaisedTextView : public QPlainTextEdit {
    Q_OBJECT
public:
    using CompletionSource = std::function<QStringList(const QString& partialWord)>;

    explicit LWRaisedTextView(QWidget* parent = nullptr);
    ~LWRaisedTextView() override;

    // Completion is on only with a source and the setting on.
    void setCompletionSource(CompletionSource source) { _source = std::move(source); }
    void setAutocompletionEnabled(bool enabled) { _autocompletionSetting = enabled; }
    bool isAutocompleting() const { return _autocompletionSetting && _source; }
    // Completions for the word before the cursor.
    QStringList completionsForPartialWord() const;

    // Off until the owner turns it on from its settings.
    bool isContinuousSpellCheckingEnabled() const;
    void setContinuousSpellCheckingEnabled(bool enabled);

    QWidget* superviewForShadow() const { return _shadowView; }
    void setSuperviewForShadow(QWidget* view) { _shadowView = view; }
    bool drawsBackground() const { return _drawsBackground; }
    void setDrawsBackground(bool draws);
    void setBackgroundColor(const QColor& color);
    void setFontColor(const QColor& color);

private:
    CompletionSource _source;
    bool _autocompletionSetting = true;
    platform::ContinuousSpellChecker* _spellChecker;
    bool _drawsBackground = true;
    QPointer<QWidget> _shadowView;
};
