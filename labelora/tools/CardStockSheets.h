// Turns gLabels templates into card-stock records: checks each sheet, picks
// its project folders, paper system and maker file, and writes its lengths as
// short decimal text in the units of the sheet.
#pragma once

#include "GlabelsTemplates.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

// One record and where it goes: "<folder>/<makerFile>.plist" for each folder.
struct CardStockSheet {
    QStringList projectFolders;
    QString makerFile; // "Avery-Letter", "Herma-A4", "DYMO"
    QVariantMap record;
};

// The outcome for one template: a sheet, or the reason it was dropped.
struct CardStockResult {
    bool kept = false;
    CardStockSheet sheet;
    QString dropReason;
};

CardStockResult cardStockSheetFromTemplate(const GlabelsTemplate& t);

// A length in points as the text a card-stock file stores: inches exact when
// a whole number of 1/32 inch, else to 4 decimals; millimetres to 3 decimals.
QString cardStockLengthText(double points, bool inches);
