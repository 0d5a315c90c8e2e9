/*
 * Asks how two people are related, through two sentences with a label box in each, and hands back
 * the chosen labels. Both boxes are filled once from one shared list, with the stored label kept
 * as item data behind its localized text. Names are set before the modal run, which blocks until
 * one of the button handlers ends it; how it ended decides whether there is an answer.
 */
#include "Organizer/Source/contacts/LWRelatedNamesPanel.h"

#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWBlockLabels.h"
#include "platform/appkit/ModalWindow.h"
#include "platform/foundation/StringTable.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

QString relatedPanelText(const QString& key)
{
    return platform::localizedString(key, {});
}

} // namespace

QStringList LWRelatedNamesPanel::relatedNameLabels()
{
    // The order counts: setNames selects index 0, so both boxes start at QKLabelFather, and index
    // 1 is QKLabelMother.
    return { QKLabelFather, QKLabelMother, QKLabelParent, QKLabelBrother, QKLabelSister, QKLabelChild,
        QKLabelFriend, QKLabelSpouse, QKLabelPartner, QKLabelAssistant, QKLabelManager };
}

LWRelatedNamesPanel::LWRelatedNamesPanel(QWidget* parent)
    : QDialog(parent)
    , _relatedName1Prefix(new QLabel)
    , _relatedName1Label(new QComboBox)
    , _relatedName1Suffix(new QLabel)
    , _relatedName2Prefix(new QLabel)
    , _relatedName2Label(new QComboBox)
    , _relatedName2Suffix(new QLabel)
{
    setObjectName(QStringLiteral("RelatedNamesPanel"));
    for (QComboBox* labels : { _relatedName1Label, _relatedName2Label }) {
        for (const QString& label : relatedNameLabels())
            labels->addItem(LWBlockLabels::localizedLabel(label), label);
    }
    auto* layout = new QGridLayout(this);
    layout->addWidget(_relatedName1Prefix, 0, 0);
    layout->addWidget(_relatedName1Label, 0, 1);
    layout->addWidget(_relatedName1Suffix, 0, 2);
    layout->addWidget(_relatedName2Prefix, 1, 0);
    layout->addWidget(_relatedName2Label, 1, 1);
    layout->addWidget(_relatedName2Suffix, 1, 2);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(relatedPanelText(QStringLiteral("Cancel")));
    auto* ok = new QPushButton(relatedPanelText(QStringLiteral("OK")));
    // The name by which the button can be found from outside with findChild.
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons, 2, 0, 1, 3);
    connect(ok, &QPushButton::clicked, this, &LWRelatedNamesPanel::okClicked);
    connect(cancel, &QPushButton::clicked, this, &LWRelatedNamesPanel::cancelClicked);
}

void LWRelatedNamesPanel::setNames(const QString& target, const QString& dragged)
{
    // The second sentence swaps the names of the first: for target Ada and dragged Byron, "Ada is
    // … of Byron." stands above "Byron is … of Ada."
    const QString is = relatedPanelText(QStringLiteral("%@ is"));
    const QString of = relatedPanelText(QStringLiteral("of %@."));
    _relatedName1Prefix->setText(platform::fillPlaceholders(is, { target }));
    _relatedName1Suffix->setText(platform::fillPlaceholders(of, { dragged }));
    _relatedName2Prefix->setText(platform::fillPlaceholders(is, { dragged }));
    _relatedName2Suffix->setText(platform::fillPlaceholders(of, { target }));
    _relatedName1Label->setCurrentIndex(0);
    _relatedName2Label->setCurrentIndex(0);
}

std::optional<std::pair<QString, QString>> LWRelatedNamesPanel::runModal()
{
    _relatedName1Label->setFocus();
    const qint64 response = platform::ModalWindow::runModalForWindow(this);
    hide();
    // Only the response of stopModal, sent by OK, yields labels; an abort or another way of ending
    // the run gives none.
    if (response != platform::ModalResponseStop)
        return std::nullopt;
    // currentData is the stored label, not the translated text on display, so the answer does not
    // depend on the user's language.
    return std::pair { _relatedName1Label->currentData().toString(),
        _relatedName2Label->currentData().toString() };
}

void LWRelatedNamesPanel::okClicked()
{
    platform::ModalWindow::stopModal();
}

void LWRelatedNamesPanel::cancelClicked()
{
    platform::ModalWindow::abortModal();
}
