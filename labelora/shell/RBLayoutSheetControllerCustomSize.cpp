// The wizard's custom size step: it hosts the custom size editor and the menu
// of the user's saved layouts, which live in "Custom.plist".
#include "labelora/shell/RBLayoutSheetController.h"

#include "labelora/model/RBDocument.h"
#include "labelora/shell/RBCustomLayouts.h"
#include "labelora/shell/RBLabelLayoutRecord.h"
#include "labelora/shell/RBLayoutSheetDelegate.h"
#include "labelora/shell/RBPaperSizeController.h"
#include "labelora/shell/RBProjectTypes.h"
#include "labelora/shell/RBSettings.h"

#include "platform/appkit/ResizeObserver.h"
#include "platform/appkit/Sheet.h"
#include "platform/appkit/SheetFrame.h"
#include "platform/foundation/Log.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

using rbproject::layoutSheetString;

// Items of the menu before the layouts: the title and a separator.
constexpr int fixedItems = 2;
// The new, rename and delete commands end the menu.
constexpr int commandItems = 3;

} // namespace

QWidget* RBLayoutSheetController::buildCustomSizeView()
{
    _customSizeView = new QWidget;
    _customLayoutHolder = new QWidget(_customSizeView);
    _customLayoutHolder->setGeometry(0, 0, 455, 420);
    _customLayoutPopup = new QComboBox(_customLayoutHolder);
    _customLayoutPopup->setGeometry(10, 8, 260, 26);
    _customLayoutPopup->addItem(layoutSheetString(QStringLiteral("Custom Layouts")));
    _customLayoutPopup->insertSeparator(1);
    _customLayoutPopup->insertSeparator(2);
    _customLayoutPopup->addItem(layoutSheetString(QStringLiteral("New Layout...")));
    _customLayoutPopup->addItem(layoutSheetString(QStringLiteral("Rename Layout...")));
    _customLayoutPopup->addItem(layoutSheetString(QStringLiteral("Delete Layout")));
    connect(
        _customLayoutPopup, &QComboBox::activated, this, [this](int index) { customLayoutAction(index); });

    auto* back = new QPushButton(layoutSheetString(QStringLiteral("Go Back")), _customSizeView);
    auto* close = new QPushButton(layoutSheetString(QStringLiteral("Cancel")), _customSizeView);
    auto* choose = new QPushButton(layoutSheetString(QStringLiteral("Choose")), _customSizeView);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(close);
    buttons->addStretch();
    buttons->addWidget(choose);
    auto* layout = new QVBoxLayout(_customSizeView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_customLayoutHolder, 1);
    layout->addLayout(buttons);
    connect(back, &QPushButton::clicked, this, [this] { goBackAction(); });
    connect(close, &QPushButton::clicked, this, [this] { cancelAction(); });
    connect(choose, &QPushButton::clicked, this, [this] { chooseDesignAction(); });

    _customNameSheet = new QDialog(_customSizeView);
    _customNameSheet->setWindowTitle(layoutSheetString(QStringLiteral("Layout Name")));
    _customNameText = new QLineEdit(_customNameSheet);
    auto* save = new QPushButton(layoutSheetString(QStringLiteral("Save")), _customNameSheet);
    auto* cancel = new QPushButton(layoutSheetString(QStringLiteral("Cancel")), _customNameSheet);
    save->setDefault(true);
    auto* nameLayout = new QVBoxLayout(_customNameSheet);
    nameLayout->addWidget(
        new QLabel(layoutSheetString(QStringLiteral("Name of the layout:")), _customNameSheet));
    nameLayout->addWidget(_customNameText);
    auto* nameButtons = new QHBoxLayout;
    nameButtons->addStretch();
    nameButtons->addWidget(cancel);
    nameButtons->addWidget(save);
    nameLayout->addLayout(nameButtons);
    connect(save, &QPushButton::clicked, this, [this] { saveCustomNameAction(); });
    connect(cancel, &QPushButton::clicked, this, [this] { cancelCustomNameAction(); });
    return _customSizeView;
}

void RBLayoutSheetController::customSizeAction()
{
    _preCustomSizeStepIndex = _stepIndex;
    goToStep(CustomSizeStep);
}

void RBLayoutSheetController::loadPaperSizeController()
{
    if (_paperSizeController)
        return;
    _paperSizeController = std::make_unique<RBPaperSizeController>(this);
    _paperSizeController->awakeFromNib();
    _customLayoutsArray = rbcustomlayouts::loadCustomLayouts(RBApplicationSupportPath);
    if (_customLayoutsArray.isEmpty())
        _customLayoutPopup->removeItem(fixedItems);
    for (qsizetype i = 0; i < _customLayoutsArray.size(); ++i) {
        _customLayoutPopup->insertItem(int(i) + fixedItems,
            _customLayoutsArray[i].toMap().value(QStringLiteral("paperCode")).toString());
    }
    updateCustomLayoutCommands();
}

void RBLayoutSheetController::paperSizeNibLoaded()
{
    QWidget* view = _paperSizeController->mainView();
    view->setParent(_customLayoutHolder);
    view->move(3, 40);
    view->show();
    _oldMainViewHeight = view->height();
    platform::observeResize(view, this, [this] { mainViewChangedSize(); });
}

void RBLayoutSheetController::mainViewChangedSize()
{
    const double height = _paperSizeController->mainView()->height();
    const double d = height - _oldMainViewHeight;
    if (d == 0)
        return;
    _oldMainViewHeight = height;
    _customWindowHeight += d;
    if (_stepIndex != CustomSizeStep)
        return;
    // Taller or shorter by the change, keeping the top edge.
    const QSize size(_layoutSheet->width(), int(_customWindowHeight));
    platform::setSheetFrame(_layoutSheet, size, size, size, true);
}

void RBLayoutSheetController::enterCustomSizeStep()
{
    loadPaperSizeController();
    const auto row = cardDictionaryAtIndex(_paperStyleTable->currentRow());
    if (_newDocumentLayout && row && _cardArray) {
        _paperSizeController->setDimensionInfo(rblayout::convertDimensionsToPoints(*row, false, isDisc()));
        return;
    }
    RBDocument* document = _windowController ? _windowController->layoutSheetDocument() : nullptr;
    const QVariantMap current = document ? document->dimensionInfo() : QVariantMap();
    _paperSizeController->setDimensionInfo(current);
    const qsizetype match = rbcustomlayouts::indexOfMatchingLayout(_customLayoutsArray, current);
    if (match >= 0) {
        _customLayoutIndex = match;
        _customLayoutPopup->setCurrentIndex(int(match) + fixedItems);
    }
    updateCustomLayoutCommands();
}

void RBLayoutSheetController::customLayoutAction(int k)
{
    const int n = _customLayoutPopup->count();
    _creatingNewCustomLayout = false;
    saveSelectedLayoutWithName(std::nullopt);
    if (k == n - 3) {
        _creatingNewCustomLayout = true;
        _customNameText->clear();
        platform::Sheet::beginSheet(_customNameSheet, _layoutSheet, {});
    } else if (k == n - 2) {
        if (_customLayoutIndex < 0) {
            _customLayoutPopup->setCurrentIndex(0);
            return;
        }
        _customNameText->setText(_customLayoutPopup->itemText(int(_customLayoutIndex) + fixedItems));
        platform::Sheet::beginSheet(_customNameSheet, _layoutSheet, {});
    } else if (k == n - 1) {
        if (_customLayoutIndex >= 0 && _customLayoutIndex < _customLayoutsArray.size()) {
            _customLayoutsArray.removeAt(_customLayoutIndex);
            _customLayoutPopup->removeItem(int(_customLayoutIndex) + fixedItems);
            if (_customLayoutsArray.isEmpty())
                _customLayoutPopup->removeItem(fixedItems); // the separator that followed it
        }
        _customLayoutIndex = -2;
        _customLayoutPopup->setCurrentIndex(0);
    } else {
        _customLayoutIndex = k - fixedItems;
        if (_customLayoutIndex >= 0 && _customLayoutIndex < _customLayoutsArray.size())
            _paperSizeController->setDimensionInfo(_customLayoutsArray[_customLayoutIndex].toMap());
    }
    updateCustomLayoutCommands();
}

void RBLayoutSheetController::saveCustomNameAction()
{
    const QString name = _customNameText->text();
    platform::Sheet::endSheet(_customNameSheet, platform::ModalResponseOK);
    _customNameSheet->hide();
    if (!_creatingNewCustomLayout) {
        if (_customLayoutIndex < 0)
            return;
        saveSelectedLayoutWithName(name);
        const int item = int(_customLayoutIndex) + fixedItems;
        _customLayoutPopup->setItemText(item, name);
        _customLayoutPopup->setCurrentIndex(item);
        return;
    }
    QVariantMap layout = _paperSizeController->dimensionInfo();
    layout.insert(QStringLiteral("paperManufacturer"), QStringLiteral("QUOM"));
    layout.insert(QStringLiteral("paperCode"), name);
    _customLayoutsArray.append(layout);
    if (_customLayoutsArray.size() == 1)
        _customLayoutPopup->insertSeparator(fixedItems);
    const int item = _customLayoutPopup->count() - 4;
    _customLayoutPopup->insertItem(item, name);
    _customLayoutPopup->setCurrentIndex(item);
    _customLayoutIndex = _customLayoutsArray.size() - 1;
    _creatingNewCustomLayout = false;
    updateCustomLayoutCommands();
}

void RBLayoutSheetController::cancelCustomNameAction()
{
    _customLayoutPopup->setCurrentIndex(_customLayoutIndex >= 0 ? int(_customLayoutIndex) + fixedItems : 0);
    platform::Sheet::endSheet(_customNameSheet, platform::ModalResponseCancel);
    _customNameSheet->hide();
    _creatingNewCustomLayout = false;
}

bool RBLayoutSheetController::validateMenuItem(int index) const
{
    const int n = _customLayoutPopup->count();
    if (index == n - 2 || index == n - 1)
        return _customLayoutIndex >= 0;
    return true;
}

void RBLayoutSheetController::updateCustomLayoutCommands()
{
    auto* model = qobject_cast<QStandardItemModel*>(_customLayoutPopup->model());
    if (!model)
        return;
    const int n = _customLayoutPopup->count();
    for (int index = n - commandItems; index < n; ++index) {
        if (QStandardItem* item = model->item(index))
            item->setEnabled(validateMenuItem(index));
    }
}

void RBLayoutSheetController::saveSelectedLayoutWithName(const std::optional<QString>& name)
{
    if (!_paperSizeController || _customLayoutIndex < 0 || _customLayoutIndex >= _customLayoutsArray.size())
        return;
    const QVariantMap previous = _customLayoutsArray[_customLayoutIndex].toMap();
    QVariantMap layout = _paperSizeController->dimensionInfo();
    layout.insert(QStringLiteral("paperCode"), name ? *name : previous.value(QStringLiteral("paperCode")));
    _customLayoutsArray[_customLayoutIndex] = layout;
}

void RBLayoutSheetController::saveCustomLayoutsFile()
{
    if (!_paperSizeController)
        return;
    saveSelectedLayoutWithName(std::nullopt);
    platform::Error error;
    if (!rbcustomlayouts::saveCustomLayouts(_customLayoutsArray, RBApplicationSupportPath, &error))
        platform::logWarning(
            QStringLiteral("The custom layouts cannot be saved: %1").arg(error.localizedDescription()));
}
