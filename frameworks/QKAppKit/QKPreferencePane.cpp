/*
 * Builds a pane's controls on first demand; a later reload runs mainViewDidLoad again without
 * building them anew.
 */
#include "frameworks/QKAppKit/QKPreferencePane.h"

QWidget* QKPreferencePane::loadMainView()
{
    if (!_loaded) {
        // Set before building, so a call to loadMainView from within buildMainView or
        // mainViewDidLoad returns at once.
        _loaded = true;
        setObjectName(mainNibName());
        buildMainView();
        mainViewDidLoad();
    }
    return this;
}

void QKPreferencePane::reloadMainView()
{
    if (_loaded)
        mainViewDidLoad();
    else
        loadMainView();
}
