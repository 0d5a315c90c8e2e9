// The Tabs pane: where the tab bar sits, whether it always shows, whether new
// tabs are selected, with the option-click help that follows that choice.
#pragma once

#include "frameworks/QKAppKit/QKPreferencePane.h"

class QCheckBox;
class QLabel;
class QWidget;

namespace platform {
class RadioMatrix;
}

class LWTabsPreferencePane : public QKPreferencePane {
public:
    enum Tag { AlwaysShowTabBarTag = 1, SelectNewTabsTag = 2, TabLocationTag = 3 };

    using QKPreferencePane::QKPreferencePane;

    QString mainNibName() const override { return QStringLiteral("TabsPreferencePane"); }
    // Stores the control's value at once, by its tag.
    void setValueForSender(QWidget* sender);

    platform::RadioMatrix* tabLocationMatrix() const { return _tabLocationMatrix; }
    QCheckBox* alwaysShowTabBar() const { return _alwaysShowTabBar; }
    QCheckBox* selectNewTabsAsCreated() const { return _selectNewTabsAsCreated; }
    QLabel* optionClickTxt() const { return _optionClickTxt; }
    QLabel* optionShiftClickTxt() const { return _optionShiftClickTxt; }

protected:
    void buildMainView() override;
    void mainViewDidLoad() override;

private:
    void updateClickText();

    platform::RadioMatrix* _tabLocationMatrix = nullptr;
    QCheckBox* _alwaysShowTabBar = nullptr;
    QCheckBox* _selectNewTabsAsCreated = nullptr;
    QLabel* _optionClickTxt = nullptr;
    QLabel* _optionShiftClickTxt = nullptr;
};
