// The fonts the font pop-ups of the calendar panes offer: our system font
// "LucidaGrande" first and our user font "Helvetica", then every installed
// face by its PostScript name, titled with its family and face, as the font
// manager lists them.
#pragma once

#include <QList>
#include <QString>

class QComboBox;

struct LWFontMenuItem {
    QString title;
    QString fontName;
};

const QList<LWFontMenuItem>& lwFontMenuItems();
// Empties the pop-up and gives it one item per font, the font name as its data.
void lwFillFontPopUp(QComboBox* popUp);
