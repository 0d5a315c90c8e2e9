// The values a contact card is laid out and formatted by. The application
// fills them from its own settings; the defaults are those of a fresh install.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

struct LWCardSettings {
    // Entries {"ID", "Active", "Expanded", "AlwaysShow", "LabelTemplate"} in card order;
    // empty means every block, active and expanded.
    QVariantList blockDefaults;
    qint64 minColumns = 1;
    qint64 maxColumns = 3;
    QString themeName;
    bool alwaysShowDefaultLabels = false;
    bool phoneFormattingEnabled = true;
    QStringList phoneFormats;
    QString defaultCountryFormat = QStringLiteral("us");
    bool alwaysPlacePostalCodeFirst = false;
    bool autocompleteEnabled = true;
    bool continuousSpellCheckingEnabled = true;
    qint64 defaultContactTemplateForNameBlock = 0;
    qint64 defaultOrganizationTemplateForNameBlock = 0;
    qint64 defaultHeightOfNotesBlock = 3;
};
