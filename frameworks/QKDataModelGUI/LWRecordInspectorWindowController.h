// The base of the calendar and group settings sheets: a title field and OK,
// which adds a new record to the library (or updates one it holds) and saves.
// A failed save shows its error and keeps the sheet open. Run modally, OK stops
// and Cancel aborts the run; a caller that stores the record itself turns the
// adding and saving off.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"
#include "platform/foundation/Error.h"

#include <QDialog>

class QComboBox;
class QFormLayout;
class QKLibrary;
class QLabel;
class QLineEdit;

class LWRecordInspectorWindowController : public QDialog {
    Q_OBJECT
public:
    // The library the record goes to: the one chosen when there is a choice.
    QKLibrary* library() const;
    void setLibrary(QKLibrary* library);
    // Offers these libraries in a pop-up.
    void setLibraryChoices(const QList<QKLibrary*>& libraries);
    // Off: OK only writes the fields into the record.
    void setAddsAndSaves(bool addsAndSaves) { _addsAndSaves = addsAndSaves; }
    QLineEdit* titleField() const { return _title; }
    // Stores the fields and saves; NO with the error shown in the sheet.
    bool okClicked();
    QString errorText() const;
    // Runs the sheet as a modal window; answers the stop or abort response.
    qint64 runModal();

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
    QList<QKLibrary*> _libraryChoices;
    QComboBox* _libraryPopUp = nullptr;
    bool _addsAndSaves = true;
    QKRecordRef _record;
    QFormLayout* _form;
    QLineEdit* _title;
    QLabel* _error;
};
