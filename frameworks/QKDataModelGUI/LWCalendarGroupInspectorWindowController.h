// A calendar group's settings sheet: its title.
#pragma once

#include "frameworks/QKDataModel/QKDMCalendarGroup.h"
#include "frameworks/QKDataModelGUI/LWRecordInspectorWindowController.h"

class LWCalendarGroupInspectorWindowController : public LWRecordInspectorWindowController {
    Q_OBJECT
public:
    explicit LWCalendarGroupInspectorWindowController(QWidget* parent = nullptr);

    QKDMCalendarGroupRef group() const { return qkRecordCast<QKDMCalendarGroup>(record()); }
    void setGroup(const QKDMCalendarGroupRef& group) { setRecord(group); }

protected:
    // The title is this sheet's one field, and okClicked() has put it into the record before it
    // calls this, so nothing is left to store.
    void storeFields() override { }
};
