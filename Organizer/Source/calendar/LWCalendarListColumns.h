// The columns the calendar list can show: identifier, title key, widths,
// whether the cell is editable; the default set; texts of the cells.
#pragma once

#include <QFont>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariant>

class QKCalendarActivity;

struct LWCalendarListColumn {
    QString identifier;
    QString titleKey;
    int width = 0;
    int minimumWidth = 0;
    int maximumWidth = 0; // 0: unlimited
    bool editable = false;
};

class LWCalendarListColumns {
public:
    static const QList<LWCalendarListColumn>& allColumns();
    // Null for an identifier that names no column ("endDate" names the
    // end-or-due column).
    static const LWCalendarListColumn* columnWithIdentifier(const QString& identifier);
    static QStringList defaultColumnIdentifiers();
    // Known identifiers, "endDate" read as the end-or-due column, each once.
    static QStringList normalizedIdentifiers(const QStringList& identifiers);

    // What the column shows for the activity: text, or nothing for the type
    // column and an event's completion date.
    static QVariant cellValue(
        const QKCalendarActivity& activity, const QString& identifier, const QLocale& locale = QLocale());
    // The list's row height in the font: the pangram's height unwrapped, plus 3.
    static double rowHeightForFont(const QFont& font);
    // The sidebar's small control size holds fonts up to 11 points.
    static bool usesSmallControlSize(const QFont& font) { return font.pointSizeF() <= 11; }
    // The status word of an event or a task.
    static QString statusWord(const QKCalendarActivity& activity);
    // The type column's image name by status; white variants in a selected row.
    static QString typeImageName(const QKCalendarActivity& activity, bool selected);
};
