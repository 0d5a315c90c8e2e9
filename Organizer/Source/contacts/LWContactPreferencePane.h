// The Contacts pane of the preferences: name order, sort order, map service,
// list options, the bold sort key, the alphabet bar and its letters, the
// multiple-results question, and the list's font, size and text colour.
// Every control writes its setting at once. It also holds the card layout
// and Phone sub-panes, each on a tab of its own, and lets them show their
// settings whenever it shows its own.
#pragma once

#include "frameworks/QKAppKit/QKPreferencePane.h"

#include <QPointer>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

namespace platform {
class ColorWell;
class RadioMatrix;
} // namespace platform

class LWContactPreferencePane : public QKPreferencePane {
public:
    enum Tag {
        NameOrderTag = 1,
        SortByTag = 2,
        MapServiceTag = 4,
        ListOptionsTag = 5,
        BoldSortKeyTag = 6,
        AlphabetBarTag = 7,
        AskBeforeMultipleResultsTag = 8,
    };
    static constexpr int smallestFontSize = 9;
    static constexpr int largestFontSize = 100;

    // The sub-panes go into the pane's own widget tree.
    explicit LWContactPreferencePane(std::unique_ptr<QKPreferencePane> layoutPrefs = {},
        std::unique_ptr<QKPreferencePane> phonePrefs = {}, QWidget* parent = nullptr);

    QString mainNibName() const override { return QStringLiteral("ContactPreferencePane"); }
    void willSelect() override { mainViewDidLoad(); }
    // Stores the control's value at once, by its tag.
    void setValueForSender(QWidget* sender);
    // A typed size: whole points, 0 or less (or no number) 9, above 100 at most 100.
    static int correctedFontSize(const QString& text);

    platform::RadioMatrix* nameOrderMatrix() const { return _nameOrderMatrix; }
    QComboBox* listViewFontSizeBox() const { return _listViewFontSizeCbo; }
    QCheckBox* showSortKeyInBoldBox() const { return _showSortKeyInBoldCbx; }
    QKPreferencePane* layoutPrefs() const { return _layoutPrefs; }
    QKPreferencePane* phonePrefs() const { return _phonePrefs; }
    QTabWidget* subPaneTabs() const { return _subPaneTabs; }

protected:
    void buildMainView() override;
    void mainViewDidLoad() override;

private:
    void fontSizeChanged();
    void changeListViewFont();

    platform::RadioMatrix* _nameOrderMatrix = nullptr;
    platform::RadioMatrix* _sortByMatrix = nullptr;
    platform::RadioMatrix* _mapServiceMatrix = nullptr;
    QComboBox* _defaultListOptionsPopUp = nullptr;
    QCheckBox* _showSortKeyInBoldCbx = nullptr;
    QCheckBox* _showLastNameTabsCbx = nullptr;
    QCheckBox* _askBeforeShowingMultipleResultsChooserCbx = nullptr;
    QLineEdit* _alphabetTabLettersTxt = nullptr;
    QComboBox* _listViewFontPopUp = nullptr;
    QComboBox* _listViewFontSizeCbo = nullptr;
    platform::ColorWell* _listViewColorWell = nullptr;
    QTabWidget* _subPaneTabs = nullptr;
    // Held until the view is built, then children of the tabs.
    std::unique_ptr<QKPreferencePane> _pendingLayoutPrefs;
    std::unique_ptr<QKPreferencePane> _pendingPhonePrefs;
    QPointer<QKPreferencePane> _layoutPrefs;
    QPointer<QKPreferencePane> _phonePrefs;
};
