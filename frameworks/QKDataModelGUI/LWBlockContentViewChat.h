// The chat block: the person's chat addresses of every service, each row with
// its service; a template entry may name its service.
#pragma once

#include "frameworks/QKDataModelGUI/LWBlockContentViewMultiValue.h"

class LWBlockContentViewChat : public LWBlockContentViewMultiValue {
    Q_OBJECT
public:
    explicit LWBlockContentViewChat(QObject* parent = nullptr);

    // Services by number, as templates store them: 0 AIM, 1 ICQ, 2 Jabber, 3 MSN, 4 Yahoo.
    static const QStringList& serviceProperties();
    static QStringList serviceNames();
    int serviceAtRow(int row) const;
    // Moves the row's entry to the service.
    void setServiceAtRow(int row, int service);

protected:
    QStringList properties() const override { return serviceProperties(); }
    QString propertyForNewEntry(const QVariant& templateElement) const override;
    void rowWasMade(int row) override;
    void rowWasFilled(int row) override;
};
