/*
 * Watches the matrix's buttons and swallows the clicks and Space presses that could uncheck the
 * last checked one. The constructor installs the filter; eventFilter then decides afresh for each
 * event from the current check states.
 */
#include "Organizer/Source/shell/controls/LWSelectionEnforcedMatrix.h"

#include <QAbstractButton>
#include <QKeyEvent>

#include <algorithm>

LWSelectionEnforcedMatrix::LWSelectionEnforcedMatrix(const QStringList& titles, QWidget* parent)
    : platform::RadioMatrix(titles, parent)
{
    // Reaches the buttons the base constructor has made; one added later would go unfiltered.
    for (QAbstractButton* cell : findChildren<QAbstractButton*>())
        cell->installEventFilter(this);
}

bool LWSelectionEnforcedMatrix::eventFilter(QObject* watched, QEvent* event)
{
    auto* cell = qobject_cast<QAbstractButton*>(watched);
    if (!cell || !cell->isChecked())
        return platform::RadioMatrix::eventFilter(watched, event);
    const auto cells = findChildren<QAbstractButton*>();
    // With two cells checked, either may still be switched off.
    const bool onlyOn = std::count_if(cells.begin(), cells.end(), [](const QAbstractButton* other) {
        return other->isChecked();
    }) == 1;
    if (!onlyOn)
        return platform::RadioMatrix::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // True ends the event here, so the button never starts a toggle.
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent*>(event)->text() == QLatin1String(" "))
            return true;
        break;
    default:
        break;
    }
    return platform::RadioMatrix::eventFilter(watched, event);
}
