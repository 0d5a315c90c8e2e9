// The attachments block.
#include "frameworks/QKDataModelGUI/LWBlockContentViewCalendarAttachments.h"

#include "frameworks/QKDataModel/QKCalendarAttachment.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewActivity.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Edits the activity's web address and lists its attachments as removable rows. The address is
// checked and normalized by setURLText before it reaches the record, and a refused one only brings
// up the error label. Attachments are sub-records of the activity block that hold their URL as
// text; adding or removing one changes that list and then rebuilds all rows, since each remove
// button carries its row's position. The view has to exist before a record is loaded, because
// loading writes straight into its widgets.
QString lwAttachmentTitle(const QKRecord& attachment)
{
    const QUrl url(attachment.valueForProperty(QKCalendarAttachmentURLProperty).toString());
    if (url.isLocalFile())
        return QFileInfo(url.toLocalFile()).fileName();
    return url.isEmpty() ? QStringLiteral("\u2014") : url.toString();
}

} // namespace

LWBlockContentViewCalendarAttachments::LWBlockContentViewCalendarAttachments(QObject* parent)
    : LWBlockContentViewCalendarBlock(parent)
{
}

void LWBlockContentViewCalendarAttachments::loadView(QWidget* view)
{
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new QFormLayout();
    _url = new QLineEdit(view);
    _url->setObjectName(QStringLiteral("url"));
    _url->setPlaceholderText(blockString(QStringLiteral("None")));
    form->addRow(blockString(QStringLiteral("URL")), _url);
    layout->addLayout(form);
    _error = new QLabel(view);
    _error->setObjectName(QStringLiteral("urlError"));
    _error->hide();
    layout->addWidget(_error);
    addRowsHolder(view, layout);
    _addFile = new QPushButton(blockString(QStringLiteral("Add File…")), view);
    _addFile->setObjectName(QStringLiteral("addFile"));
    layout->addWidget(_addFile, 0, Qt::AlignLeft);
    // editingFinished comes on Return or when the field loses focus, so a half-typed address is
    // not judged.
    connect(_url, &QLineEdit::editingFinished, this, [this] { setURLText(_url->text()); });
    connect(_addFile, &QPushButton::clicked, this, &LWBlockContentViewCalendarAttachments::chooseFile);
}

void LWBlockContentViewCalendarAttachments::loadRecordIntoView()
{
    view();
    const QKRecordRef& record = representedObject();
    _url->setText(record ? record->valueForProperty(QKCalendarURLProperty).toString() : QString());
    // An error left from an earlier entry does not belong to the record now loaded.
    _error->hide();
    rebuildRows();
}

bool LWBlockContentViewCalendarAttachments::hasContent() const
{
    const QKRecordRef& record = representedObject();
    return (record && !record->valueForProperty(QKCalendarURLProperty).toString().isEmpty())
        || (activityBlock() && !activityBlock()->attachments().isEmpty());
}

// True means the record holds the address afterwards, also when nothing had to change. False
// leaves the typed text in the field, so it can be corrected.
bool LWBlockContentViewCalendarAttachments::setURLText(const QString& text)
{
    if (!acceptsEdits())
        return false;
    const QString typed = text.trimmed();
    QString value;
    if (!typed.isEmpty()) {
        // fromUserInput adds http to a bare host name and turns an absolute path into a file URL.
        const QUrl url = QUrl::fromUserInput(typed);
        // A host is required except for local files, which have none. A mailto URL is therefore
        // refused: it has a scheme but no host.
        if (!url.isValid() || url.scheme().isEmpty() || (url.host().isEmpty() && !url.isLocalFile())) {
            _error->setText(blockString(QStringLiteral("Not a web address: %1")).arg(typed));
            _error->show();
            // The error label now takes up room in the block.
            relayoutStack();
            return false;
        }
        value = url.toString();
    }
    _error->hide();
    // Shows the normalized address, such as one that has just gained its scheme.
    if (_url->text() != value)
        _url->setText(value);
    // editingFinished also comes when the field is left without a change, which must not count as
    // an edit.
    if (value == representedObject()->valueForProperty(QKCalendarURLProperty).toString())
        return true;
    // An emptied field clears the property with an invalid variant and does not store an empty
    // string.
    setRecordValue(value.isEmpty() ? QVariant() : QVariant(value), QKCalendarURLProperty);
    return true;
}

int LWBlockContentViewCalendarAttachments::rowCount() const
{
    return _rows;
}

void LWBlockContentViewCalendarAttachments::rebuildRows()
{
    clearRows(_rowsLayout);
    _rows = 0;
    const LWBlockContentViewActivity* owner = activityBlock();
    const QKRecordList attachments = owner ? owner->attachments() : QKRecordList();
    for (const QKRecordRef& attachment : attachments) {
        // The number is captured by value for the remove button; it is the position in
        // attachments() at this moment.
        const int row = _rows++;
        addRemovableRow(_rowsLayout, _rowsHolder, lwAttachmentTitle(*attachment),
            attachment->valueForProperty(QKCalendarAttachmentURLProperty).toString(),
            [this, row] { removeAttachmentAtRow(row); });
    }
    setEditable(isEditable());
    relayoutStack();
}

// The new attachment gets only its URL. It is stored as text, which lwAttachmentTitle parses again
// for the row's title.
bool LWBlockContentViewCalendarAttachments::addAttachmentWithURL(const QUrl& url)
{
    LWBlockContentViewActivity* owner = activityBlock();
    if (!acceptsEdits() || !owner || !url.isValid() || url.isEmpty())
        return false;
    auto attachment = std::make_shared<QKCalendarAttachment>();
    attachment->setValue(url.toString(), QKCalendarAttachmentURLProperty);
    owner->addSubRecord(attachment);
    rebuildRows();
    return true;
}

void LWBlockContentViewCalendarAttachments::removeAttachmentAtRow(int row)
{
    LWBlockContentViewActivity* owner = activityBlock();
    // The row is checked against the current list, not against the count of rows shown.
    if (!acceptsEdits() || !owner || row < 0 || row >= owner->attachments().size())
        return;
    owner->removeSubRecord(owner->attachments().at(row));
    rebuildRows();
}

void LWBlockContentViewCalendarAttachments::chooseFile()
{
    const QString path = QFileDialog::getOpenFileName(view(), blockString(QStringLiteral("Add File")));
    // The path is empty when the dialog was cancelled.
    if (!path.isEmpty())
        addAttachmentWithURL(QUrl::fromLocalFile(path));
}
