// A list of one library's people, by name, from which the user picks those
// a record goes to.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

#include <QWidget>

class QKLibrary;
class QListWidget;

class LWPeoplePickerView : public QWidget {
    Q_OBJECT
public:
    explicit LWPeoplePickerView(QWidget* parent = nullptr);

    QKLibrary* library() const { return _library; }
    // Lists the library's people; nothing is selected.
    void setLibrary(QKLibrary* library);
    // Selects the person's row, keeping the other selected rows when extending.
    void selectRecord(const QKRecordRef& person, bool extend);
    QKRecordList selectedRecords() const;

private:
    QKLibrary* _library = nullptr;
    QKRecordList _people;
    QListWidget* _list;
};
