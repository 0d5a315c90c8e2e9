// The notes block of an event or task: its description.
#pragma once

#include "frameworks/QKDataModelGUI/LWBlockContentViewCalendarBlock.h"

// Ties one text view to the description of the record on show; which property that is depends on
// whether the record is a task.
class LWRaisedTextView;

class LWBlockContentViewCalendarNotes : public LWBlockContentViewCalendarBlock {
    Q_OBJECT
public:
    explicit LWBlockContentViewCalendarNotes(QObject* parent = nullptr);

    void loadRecordIntoView() override;
    bool hasContent() const override;
    LWRaisedTextView* textView() const { return _text; }

protected:
    void loadView(QWidget* view) override;

private:
    QString descriptionProperty() const;
    void textEdited();

    // Null until loadView has run.
    LWRaisedTextView* _text = nullptr;
};
