// A card's one-line field: completes what is typed from the list its
// completion source gives, while completion is switched on. Out of editing it
// shows the beginning of a text too long for it.
#pragma once

#include <QLineEdit>
#include <QStringList>

#include <functional>

class QCompleter;
class QStringListModel;

class LWAutocompleteTextField : public QLineEdit {
    Q_OBJECT
public:
    using CompletionSource = std::function<QStringList(const QString& partialWord)>;

    explicit LWAutocompleteTextField(QWidget* parent = nullptr);
    ~LWAutocompleteTextField() override;

    void setCompletionSource(CompletionSource source) { _source = std::move(source); }
    bool hasCompletionSource() const { return bool(_source); }
    // Completion works only with a source and while enabled.
    void setAutocompletionEnabled(bool enabled) { _autocompletionEnabled = enabled; }
    bool isAutocompleting() const { return _autocompletionEnabled && _source; }
    // The completions offered for the text now in the field.
    QStringList currentCompletions() const;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void textWasEdited(const QString& text);

    CompletionSource _source;
    bool _autocompletionEnabled = true;
    QCompleter* _completer;
    QStringListModel* _model;
};
