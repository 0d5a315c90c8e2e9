// The notes block: the person's free text, as high as the settings say.
#pragma once

#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewController.h"

// Ties one text view to a record's notes property, filling it on load and storing the text as it
// is typed.
class LWRaisedTextView;

class LWBlockContentViewNotes : public LWBlockContentViewController {
    Q_OBJECT
public:
    explicit LWBlockContentViewNotes(QObject* parent = nullptr);

    void loadRecordIntoView() override;
    bool hasContent() const override;
    QStringList propertiesShown() const override { return { QKNotesProperty }; }
    LWRaisedTextView* textView() const { return _text; }

protected:
    void loadView(QWidget* view) override;

private:
    void textEdited();

    LWRaisedTextView* _text = nullptr;
    // True while loadRecordIntoView sets the text; textEdited returns at once then.
    bool _loading = false;
};
