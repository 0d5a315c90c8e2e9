// Settings sheets of calendar records.
#include "frameworks/QKDataModelGUI/LWRecordInspectorWindowController.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/foundation/StringTable.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

LWRecordInspectorWindowController::LWRecordInspectorWindowController(
    const QString& windowTitle, QWidget* parent)
    : QDialog(parent)
    , _form(new QFormLayout)
    , _title(new QLineEdit(this))
    , _error(new QLabel(this))
{
    setWindowTitle(windowTitle);
    _form->addRow(platform::localizedString(QStringLiteral("Title:"), {}), _title);
    _error->setWordWrap(true);
    _error->hide();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (okClicked())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(_form);
    layout->addWidget(_error);
    layout->addWidget(buttons);
}

void LWRecordInspectorWindowController::setRecord(const QKRecordRef& record)
{
    _record = record;
    _title->setText(record ? record->valueForProperty(QKDMCalendarTitleProperty).toString() : QString());
    if (record && !_library)
        _library = record->library();
}

bool LWRecordInspectorWindowController::okClicked()
{
    if (!_record || !_library)
        return false;
    _record->setValue(_title->text(), QKDMCalendarTitleProperty);
    storeFields();
    if (_record->library())
        _library->updateRecord(_record);
    else
        _library->addRecord(_record);
    platform::Error error;
    if (!_library->save(&error)) {
        _error->setText(error.localizedDescription());
        _error->show();
        return false;
    }
    _error->hide();
    return true;
}

QString LWRecordInspectorWindowController::errorText() const
{
    return _error->isVisible() ? _error->text() : QString();
}
