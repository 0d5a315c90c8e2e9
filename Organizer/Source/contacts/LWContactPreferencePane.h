// The Contacts pane of the preferences: name order, sort order, map service,
// list options, the bold sort key, the alphabet bar and its letters, the
// multiple-results question, and the list's font, size and text colour.
// Every control writes its setting at once.
#pragma once

#include "frameworks/QKAppKit/QKPreferencePane.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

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

    using QKPreferencePane::QKPreferencePane;

    QString mainNibName() const override { return QStringLiteral("ContactPreferencePane"); }
    void willSelect() override { mainViewDidLoad(); }
    // Stores the control's value at once, by its tag.
    void setValueForSender(QWidget* sender);
    // A typed size: whole points, 0 or less (or no number) 9, above 100 at most 100.
    static int correctedFontSize(const QString& text);

    platform::RadioMatrix* nameOrderMatrix() const { return _nameOrderMatrix; }
    QComboBox* listViewFontSizeBox() const { return _listViewFontSizeCbo; }
    QCheckBox* showSortKeyInBoldBox() const { return _showSortKeyInBoldCbx; }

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
};
