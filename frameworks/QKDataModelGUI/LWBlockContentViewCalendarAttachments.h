// The attachments block: the activity's web address, and its attached files
// (one row each, removable; "Add File…" picks one). A removed stored
// attachment goes to the activity block's trash.
#pragma once

#include "frameworks/QKDataModelGUI/LWBlockContentViewCalendarBlock.h"

#include <QUrl>

class QLabel;
class QLineEdit;
class QPushButton;

class LWBlockContentViewCalendarAttachments : public LWBlockContentViewCalendarBlock {
    Q_OBJECT
public:
    explicit LWBlockContentViewCalendarAttachments(QObject* parent = nullptr);

    void loadRecordIntoView() override;
    bool hasContent() const override;

    // The typed web address; one without a scheme is taken as http. False
    // (and the record left as it was) for one that is no address.
    bool setURLText(const QString& text);
    // Attaches the file or address; false for an empty or invalid one.
    bool addAttachmentWithURL(const QUrl& url);
    void removeAttachmentAtRow(int row);
    int rowCount() const;
    QLineEdit* urlField() const { return _url; }
    QLabel* errorLabel() const { return _error; }

protected:
    void loadView(QWidget* view) override;

private:
    void rebuildRows();
    void chooseFile();

    QLineEdit* _url = nullptr;
    QLabel* _error = nullptr;
    QPushButton* _addFile = nullptr;
    int _rows = 0;
};
