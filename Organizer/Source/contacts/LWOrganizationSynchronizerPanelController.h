// The sheet that offers an organization's new name, address or home page to
// the people who work there. This build lists those people and shows the
// offer; updating them is left to the sheet's own buttons.
#pragma once

#include "frameworks/QKDataModel/QKPerson.h"

#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QDialog;
class QWidget;

class LWOrganizationSynchronizerPanelController {
public:
    explicit LWOrganizationSynchronizerPanelController(const QString& windowNibName);
    ~LWOrganizationSynchronizerPanelController();

    // The saved organization and its name before the edit (empty when unchanged).
    void setOrganization(const std::shared_ptr<QKPerson>& organization, const QString& originalName);
    // The people of the organization's library who work there.
    int numberOfRowsInTableView() const { return int(_people.size()); }
    void setOriginalAddress(const QVariant& address) { _originalAddress = address; }
    void setOriginalURL(const QVariant& url) { _originalURL = url; }
    void beginSheet(QWidget* window, std::function<void(qint64)> didEnd);

private:
    QString _windowNibName;
    std::shared_ptr<QKPerson> _organization;
    QString _originalName;
    QKRecordList _people;
    QVariant _originalAddress;
    QVariant _originalURL;
    QPointer<QDialog> _sheet;
};
