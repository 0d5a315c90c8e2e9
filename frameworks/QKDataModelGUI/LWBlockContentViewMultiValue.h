// The base of the blocks of labelled entries (phones, e-mail, URLs, chat,
// dates, related names, custom fields): one row per entry with its label
// pop-up, value, primary mark and remove button, and an add button. A new
// record's block starts with the entries of its label template.
#pragma once

#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewController.h"

#include <QHash>
#include <QList>
#include <QPointer>

class LWAutocompleteTextField;
class QGridLayout;
class QToolButton;
namespace platform {
class PopUpButton;
}

class LWBlockContentViewMultiValue : public LWBlockContentViewController {
    Q_OBJECT
public:
    explicit LWBlockContentViewMultiValue(int blockKind, QString property, QObject* parent = nullptr);
    ~LWBlockContentViewMultiValue() override;

    int blockKind() const { return _blockKind; }
    // The entries' property (the first of several, for chat).
    const QString& property() const { return _property; }
    // The block's entries as shown, with the template entries not yet stored.
    QKMultiValue multiValue() const { return multiValueForProperty(_property); }

    void loadRecordIntoView() override;
    QStringList propertiesShown() const override { return properties(); }
    bool hasContent() const override;
    void pruneEmptyValues() override;

    // The rows, as a user works them.
    int numberOfRows() const { return int(_rows.size()); }
    QString labelAtRow(int row) const;
    QString valueTextAtRow(int row) const;
    LWAutocompleteTextField* valueFieldAtRow(int row) const;
    platform::PopUpButton* labelPopUpAtRow(int row) const;
    QToolButton* removeButtonAtRow(int row) const;
    QToolButton* primaryButtonAtRow(int row) const;
    QToolButton* addButton() const { return _addButton; }
    // Stores the typed text of the row's field.
    void commitRow(int row);
    void setLabelAtRow(int row, const QString& label);
    void addRow(const QString& label = {});
    void removeRow(int row);
    void makePrimaryRow(int row);

signals:
    // The user chose "Custom…" on a row; the receiver may answer with setLabelAtRow. Without
    // a receiver the block asks for the label itself.
    void customLabelRequested(int row);

protected:
    struct Row {
        QString property;
        QString identifier;
        QPointer<platform::PopUpButton> label;
        QPointer<LWAutocompleteTextField> value;
        QPointer<QToolButton> primary;
        QPointer<QToolButton> remove;
        QList<QPointer<QWidget>> extras;
    };

    void loadView(QWidget* view) override;
    // The properties the block shows; the last gets new entries unless a subclass says otherwise.
    virtual QStringList properties() const { return { _property }; }
    virtual QString propertyForNewEntry(const QVariant& templateElement) const;
    // The text shown for a stored value and the value stored for a typed text.
    virtual QString displayText(const QVariant& value) const { return value.toString(); }
    virtual QVariant valueForTypedText(const QString& typed, bool* ok) const;
    virtual bool isEmptyValue(const QVariant& value) const;
    // Hooks: a row was made (extra controls, completion), and a row shows its entry.
    virtual void rowWasMade(int row) { }
    virtual void rowWasFilled(int row) { }
    // The row holding the control, or -1.
    int rowOfWidget(const QObject* widget) const;

    // The entries of the property as the record holds them.
    virtual QKMultiValue storedMultiValue(const QString& property) const;
    QKMultiValue multiValueForProperty(const QString& property) const;
    // Keeps the entries being edited and writes them to the record.
    virtual void storeMultiValue(const QString& property, const QKMultiValue& values);
    void setWorkingMultiValue(const QString& property, const QKMultiValue& values)
    {
        _working.insert(property, values);
    }
    const QList<Row>& rows() const { return _rows; }
    // Puts a subclass's control in the row; it goes with the row.
    void addRowWidget(int row, QWidget* widget, int column);
    void rebuildRows();

private:
    void appendRow();
    void removeLastRow();
    void fillLabelPopUp(platform::PopUpButton* popUp, const QString& label) const;
    void labelChosen(int row, QAction* item);

    int _blockKind;
    QString _property;
    // Entries being edited, by property; a stored record holds the same but
    // the template entries.
    QHash<QString, QKMultiValue> _working;
    QList<Row> _rows;
    QGridLayout* _grid = nullptr;
    QToolButton* _addButton = nullptr;
};
