// The base of the calendar and group settings sheets: a title field and OK,
// which adds a new record to the library (or updates one it holds) and saves.
// A failed save shows its error and keeps the sheet open.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"
#include "platform/foundation/Error.h"

#include <QDialog>

class QFormLayout;
class QKLibrary;
class QLabel;
class QLineEdit;

class LWRecordInspectorWindowController : public QDialog {
    Q_OBJECT
public:
    QKLibrary* library() const { return _library; }
    void setLibrary(QKLibrary* library) { _library = library; }
    QLineEdit* titleField() const { return _title; }
    // Stores the fields and saves; NO with the error shown in the sheet.
    bool okClicked();
    QString errorText() const;

protected:
    explicit LWRecordInspectorWindowController(const QString& windowTitle, QWidget* parent);
    QFormLayout* form() const { return _form; }
    // The record shown, its fields loaded from it.
    void setRecord(const QKRecordRef& record);
    const QKRecordRef& record() const { return _record; }
    // Writes the fields into the record.
    virtual void storeFields() = 0;

private:
    QKLibrary* _library = nullptr;
    QKRecordRef _record;
    QFormLayout* _form;
    QLineEdit* _title;
    QLabel* _error;
};
