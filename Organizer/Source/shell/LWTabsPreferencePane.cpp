// The Tabs preference pane.
#include "Organizer/Source/shell/LWTabsPreferencePane.h"

#include "Organizer/Source/shell/LWPreferences.h"
#include "platform/appkit/RadioMatrix.h"
#include "platform/foundation/StringTable.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Builds the Tabs pane and keeps its controls in step with the shared preferences. Building tags
// each control, loading copies the stored values into the controls, and a user's change goes
// through one handler that picks the preference by tag and stores it at once. The two help labels
// are derived from the stored tab selection choice, so they are refreshed on loading and again
// whenever that choice changes.
QString tabsPaneText(const char* key)
{
    return platform::localizedString(QString::fromUtf8(key), {});
}

} // namespace

void LWTabsPreferencePane::buildMainView()
{
    auto* layout = new QVBoxLayout(this);
    // The order of the cells matters: row 0 is top and row 1 is bottom, both when loading and when
    // storing.
    _tabLocationMatrix = new platform::RadioMatrix({ tabsPaneText("Top"), tabsPaneText("Bottom") }, this);
    // Without this tag the handler would read 0 and ignore the control.
    _tabLocationMatrix->setProperty("tag", int(TabLocationTag));
    _tabLocationMatrix->setAction([this](platform::RadioMatrix* matrix) { setValueForSender(matrix); });
    _alwaysShowTabBar = new QCheckBox(tabsPaneText("Always show tab bar"), this);
    _alwaysShowTabBar->setProperty("tag", int(AlwaysShowTabBarTag));
    _selectNewTabsAsCreated = new QCheckBox(tabsPaneText("Select new tabs as they are created"), this);
    _selectNewTabsAsCreated->setProperty("tag", int(SelectNewTabsTag));
    // clicked is emitted for the user's action but not for setChecked(), so filling the boxes on
    // loading does not write the preferences back.
    for (QCheckBox* box : { _alwaysShowTabBar, _selectNewTabsAsCreated })
        connect(box, &QCheckBox::clicked, this, [this, box] { setValueForSender(box); });
    // Created empty; updateClickText supplies the text.
    _optionClickTxt = new QLabel(this);
    _optionShiftClickTxt = new QLabel(this);
    layout->addWidget(_tabLocationMatrix);
    layout->addWidget(_alwaysShowTabBar);
    layout->addWidget(_selectNewTabsAsCreated);
    layout->addWidget(_optionClickTxt);
    layout->addWidget(_optionShiftClickTxt);
}

// Needs the controls made by buildMainView, as their pointers are null until then.
void LWTabsPreferencePane::mainViewDidLoad()
{
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    _tabLocationMatrix->selectCellAtRow(preferences.tabsLocatedAtTop() ? 0 : 1);
    _alwaysShowTabBar->setChecked(preferences.alwaysShowTabBar());
    _selectNewTabsAsCreated->setChecked(preferences.selectNewTabsWhenCreated());
    updateClickText();
}

void LWTabsPreferencePane::setValueForSender(QWidget* sender)
{
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    const auto* box = qobject_cast<QCheckBox*>(sender);
    // For the radio matrix the cast gives null and this is false; that case reads the selected row
    // instead.
    const bool on = box && box->checkState() == Qt::Checked;
    // Tags start at 1, so 0, read from a null or untagged sender, matches no case and stores
    // nothing.
    switch (sender ? sender->property("tag").toInt() : 0) {
    case AlwaysShowTabBarTag:
        preferences.setAlwaysShowTabBar(on);
        break;
    case SelectNewTabsTag:
        preferences.setSelectNewTabsWhenCreated(on);
        // Must follow the setter, because the labels are worked out from the stored preference and
        // not from the box.
        updateClickText();
        break;
    case TabLocationTag:
        preferences.setTabsLocatedAtTop(_tabLocationMatrix->selectedRow() == 0);
        break;
    default:
        break;
    }
}

// Shift reverses the stored choice, so the two labels always describe opposite results. With new
// tabs selected, option-click says the tab is selected and option-shift-click says it is just
// opened; with the preference off they swap.
void LWTabsPreferencePane::updateClickText()
{
    const char* newTab = "option-click: Opens a contact in a new tab.";
    const char* newSelectedTab = "option-click: Opens a contact in a new tab and selects the tab.";
    const char* shiftNewTab = "option-shift-click: Opens a contact in a new tab.";
    const char* shiftNewSelectedTab = "option-shift-click: Opens a contact in a new tab and selects the tab.";
    const bool selects = LWPreferences::sharedPreferences().selectNewTabsWhenCreated();
    _optionClickTxt->setText(tabsPaneText(selects ? newSelectedTab : newTab));
    _optionShiftClickTxt->setText(tabsPaneText(selects ? shiftNewTab : shiftNewSelectedTab));
}
