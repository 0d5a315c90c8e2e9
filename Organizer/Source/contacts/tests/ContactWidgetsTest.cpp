/*
 * Checks two contact widgets through what they draw and what they hold. The first test paints a
 * text field into an image and compares pixels: engraving must leave white below black text, while
 * the editable state must match a plain QLineEdit exactly. The second loads a preference pane
 * around two recording sub-panes, which append to one shared list so that the order of their
 * refreshes can be compared.
 */
#include "Organizer/Source/contacts/LWBezeledTextField.h"
#include "Organizer/Source/contacts/LWContactPreferencePane.h"

#include <QImage>
#include <QPainter>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// The field drawn over mid grey.
QImage renderedOnGrey(QLineEdit& field)
{
    field.resize(160, 24);
    QImage image(field.size(), QImage::Format_ARGB32);
    image.fill(QColor(128, 128, 128));
    // Passing DrawChildren alone leaves out the window background, which would otherwise be
    // painted over the grey.
    field.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

// Counts exact white only; antialiased edges blended with the grey do not match.
int whitePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == qRgb(255, 255, 255);
    return count;
}

} // namespace

TEST(LWBezeledTextField, ALabelIsEngravedAndAnEditableFieldDrawsAsAnyField)
{
    LWBezeledTextField label;
    label.setText(QStringLiteral("Engraved"));
    QPalette palette = label.palette();
    palette.setColor(QPalette::Text, Qt::black);
    label.setPalette(palette);
    const QImage engraved = renderedOnGrey(label);
    EXPECT_GT(whitePixels(engraved), 0) << "the white copy below the text";
    // The white copy sits one point lower: the top-most white row lies below the top-most black row.
    int firstBlack = -1;
    int firstWhite = -1;
    // Rows are scanned from the top, so the first hit is the top-most; -1 means not found. Black
    // first seen in row 6 and white in row 7 passes as 7 > 6, while missing white leaves -1 and
    // fails.
    for (int y = 0; y < engraved.height() && (firstBlack < 0 || firstWhite < 0); ++y)
        for (int x = 0; x < engraved.width(); ++x) {
            if (firstBlack < 0 && engraved.pixel(x, y) == qRgb(0, 0, 0))
                firstBlack = y;
            if (firstWhite < 0 && engraved.pixel(x, y) == qRgb(255, 255, 255))
                firstWhite = y;
        }
    EXPECT_GE(firstBlack, 0);
    EXPECT_GT(firstWhite, firstBlack);

    label.setReadOnly(false);
    QLineEdit plain;
    plain.setText(label.text());
    plain.setPalette(palette);
    // A frame or an opaque background would differ from the label's pixels and break the exact
    // comparison.
    plain.setFrame(false);
    plain.setAttribute(Qt::WA_TranslucentBackground);
    EXPECT_EQ(renderedOnGrey(label), renderedOnGrey(plain));
}

namespace {

// A sub-pane that notes each time it shows its settings.
class RecordingSubPane : public QKPreferencePane {
public:
    RecordingSubPane(QString name, QStringList& shown)
        : _name(std::move(name))
        , _shown(shown)
    {
    }
    QString mainNibName() const override { return _name; }

protected:
    void buildMainView() override { }
    void mainViewDidLoad() override { _shown.append(_name); }

private:
    QString _name;
    // Held by reference, so the list must outlive the pane; the test declares it first.
    QStringList& _shown;
};

} // namespace

TEST(LWContactPreferencePane, HoldsTheLayoutAndPhoneSubPanesAndRefreshesThemWithItself)
{
    QStringList shown;
    LWContactPreferencePane pane(
        std::make_unique<RecordingSubPane>(QStringLiteral("LayoutPreferencePane"), shown),
        std::make_unique<RecordingSubPane>(QStringLiteral("PhonePreferencePane"), shown));
    EXPECT_FALSE(pane.layoutPrefs()->isLoaded()) << "nothing is built before the pane's view";
    pane.loadMainView();
    // Tab 0 is there even without sub-panes, so they start at index 1. The assertion stops the
    // test before a missing tab is looked up.
    ASSERT_EQ(pane.subPaneTabs()->count(), 3);
    EXPECT_EQ(pane.subPaneTabs()->widget(1), pane.layoutPrefs());
    EXPECT_EQ(pane.subPaneTabs()->widget(2), pane.phonePrefs());
    EXPECT_TRUE(pane.phonePrefs()->isLoaded());
    // Drops whatever loading recorded, leaving only the entries made by willSelect.
    shown.clear();
    // Showing the pane again shows the card layout's settings, then the phone's.
    pane.willSelect();
    EXPECT_EQ(shown, (QStringList { "LayoutPreferencePane", "PhonePreferencePane" }));

    // Without sub-panes the pane stands alone.
    LWContactPreferencePane alone;
    alone.loadMainView();
    alone.willSelect();
    EXPECT_EQ(alone.subPaneTabs()->count(), 1);
    EXPECT_EQ(alone.layoutPrefs(), nullptr);
}
