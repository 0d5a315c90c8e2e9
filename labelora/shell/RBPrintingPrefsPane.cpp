/*
 * Keeps the printing settings and their controls in step. buildMainView creates and connects the
 * controls and must run before the two methods that fill them: mainViewDidLoad sets quality and
 * bleed, willSelect sets the three check boxes. User changes go back through the action methods,
 * which write the defaults at once. Bleed and crop marks also post a refresh notification; the
 * other actions only store.
 */
#include "labelora/shell/RBPrintingPrefsPane.h"

#include "labelora/output/RBLeadingNumber.h"
#include "labelora/output/RBPreferenceNotifications.h"
#include "labelora/shell/RBPrefsPaneSupport.h"

#include "platform/appkit/Beep.h"
#include "platform/foundation/UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

using rb_prefs::defaults;
using rb_prefs::text;

RBPrintingPrefsPane::RBPrintingPrefsPane(QWidget* parent)
    : QKPreferencePane(parent)
{
}

void RBPrintingPrefsPane::buildMainView()
{
    _printQualityBox = new QComboBox(this);
    _printQualityBox->setEditable(true);
    for (const qint64 dpi : { 150, 300, 600, 1200 })
        _printQualityBox->addItem(rb_prefs::dpiText(dpi));
    _bleedSizePopup = rb_prefs::popup({ "None", "", "3 points", "6 points", "10 points" }, this);
    _drawCropMarksCheckbox = new QCheckBox(text("Draw crop marks"), this);
    _drawLabelOutlinesCheckbox = new QCheckBox(text("Draw label outlines"), this);
    // mediaLabelsCheckboxAction reads this tag to choose the settings key, so the two boxes can
    // share one action.
    _drawLabelOutlinesCheckbox->setProperty("platformTag", 1);
    _cropToLabelsCheckbox = new QCheckBox(text("Crop to labels"), this);
    _cropToLabelsCheckbox->setProperty("platformTag", 0);

    auto* form = new QFormLayout(this);
    form->addRow(text("Print quality:"), _printQualityBox);
    form->addRow(text("Bleed:"), _bleedSizePopup);
    form->addRow(QString(), _drawCropMarksCheckbox);
    form->addRow(QString(), _drawLabelOutlinesCheckbox);
    form->addRow(QString(), _cropToLabelsCheckbox);

    connect(_printQualityBox, &QComboBox::activated, this, [this] { printQualityAction(); });
    // Typed text reaches the action here, while activated covers items picked from the list.
    // Neither signal comes from setEditText, so the action can rewrite the text without calling
    // itself.
    connect(_printQualityBox->lineEdit(), &QLineEdit::editingFinished, this, [this] { printQualityAction(); });
    connect(_bleedSizePopup, &QComboBox::activated, this, [this] { bleedSizeAction(); });
    connect(_drawCropMarksCheckbox, &QCheckBox::clicked, this, [this] { drawCropMarksAction(); });
    for (QCheckBox* box : { _drawLabelOutlinesCheckbox, _cropToLabelsCheckbox })
        connect(box, &QCheckBox::clicked, this, [this, box] { mediaLabelsCheckboxAction(box); });
}

void RBPrintingPrefsPane::mainViewDidLoad()
{
    const qint64 bleed = defaults().integerForKey(QStringLiteral("Bleed Size"));
    // The setting is a position in the list, not a number of points. Item 1 is the separator, so a
    // stored 1 selects item 2 ("3 points") and a stored 3 selects item 4 ("10 points").
    const qint64 item = bleed > 0 ? bleed + 1 : 0;
    // The pop-up has five items; a stored 4 would mean item 5 and falls back to "None", leaving
    // the setting as it is.
    _bleedSizePopup->setCurrentIndex(item < _bleedSizePopup->count() ? int(item) : 0);
    _printQualityBox->setEditText(rb_prefs::dpiText(defaults().integerForKey(QStringLiteral("Print Quality"))));
}

void RBPrintingPrefsPane::willSelect()
{
    _drawCropMarksCheckbox->setChecked(defaults().boolForKey(QStringLiteral("Draw Crop Marks")));
    _drawLabelOutlinesCheckbox->setChecked(defaults().boolForKey(QStringLiteral("Draw Label Outlines")));
    _cropToLabelsCheckbox->setChecked(defaults().boolForKey(QStringLiteral("Crop To Labels")));
}

void RBPrintingPrefsPane::bleedSizeAction()
{
    const qint64 item = _bleedSizePopup->currentIndex();
    // Reverses the mapping in mainViewDidLoad: item 4 is stored as 3, item 0 as 0. Change both
    // together when items are added before the sizes.
    defaults().setInteger(item > 0 ? item - 1 : 0, QStringLiteral("Bleed Size"));
    rb_prefs::post(RBRefreshRenderingViewNotification, this);
}

void RBPrintingPrefsPane::drawCropMarksAction()
{
    defaults().setBool(_drawCropMarksCheckbox->isChecked(), QStringLiteral("Draw Crop Marks"));
    rb_prefs::post(RBRefreshRenderingViewNotification, this);
}

void RBPrintingPrefsPane::mediaLabelsCheckboxAction(QCheckBox* sender)
{
    defaults().setBool(sender->isChecked(),
        sender->property("platformTag").toLongLong() == 1 ? QStringLiteral("Draw Label Outlines")
                                                          : QStringLiteral("Crop To Labels"));
}

void RBPrintingPrefsPane::printQualityAction()
{
    qint64 quality = RBLeadingInteger(_printQualityBox->currentText());
    // Both limits are accepted. A value outside them is not stored: the box goes back to the last
    // stored quality after a beep.
    if (quality < 10 || quality > 2400) {
        platform::beep();
        quality = defaults().integerForKey(QStringLiteral("Print Quality"));
    } else {
        defaults().setInteger(quality, QStringLiteral("Print Quality"));
    }
    // Runs in both cases, so an accepted plain 600 is shown again in the "%d dpi" form.
    _printQualityBox->setEditText(rb_prefs::dpiText(quality));
}
