// Builds a card's blocks from the block settings and lays them out in columns;
// subclasses change the blocks through the two hooks.
#pragma once

#include "frameworks/QKDataModelGUI/LWCardSettings.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class LWBlockContentViewController;
class LWBlockHolderView;
class LWBlockView;
class LWTheme;
class QWidget;

// Posted when empty entries were dropped from a person (object: the person).
extern const QString LWPersonWasPrunedNotification;

class LWBlockHolderViewController : public QObject {
    Q_OBJECT
public:
    explicit LWBlockHolderViewController(LWBlockHolderView* blockHolderView);
    ~LWBlockHolderViewController() override;

    LWBlockHolderView* blockHolderView() const;

    // The settings the blocks are built from; the application's subclass
    // answers its own.
    virtual LWCardSettings cardSettings() const { return {}; }
    const LWCardSettings& settings() const { return _settings; }
    const LWTheme& theme() const;

    // Makes the blocks anew (one per address of the record) and lays them out.
    void setupBlockViews();
    // Shows the blocks that have content, AlwaysShow ones and, while the card
    // is expanded, the empty ones; pruning drops empty values first.
    void setupBlockViewsVisibilityHidingEmptyBlocks(bool hideEmptyBlocks, bool pruneIfCollapsed = false);
    // Removes the entries left empty from the edited record.
    void pruneUnusedMultiValuesFromEditingPerson();
    // A new address block starts from its label template.
    void setShouldApplyAddressBlockTemplate(bool apply) { _applyAddressTemplate = apply; }
    bool shouldApplyAddressBlockTemplate() const { return _applyAddressTemplate; }
    // One address block per address of the record, at least one.
    void syncAddressBlocks();
    // Gives the record another, empty address with its block.
    void addAddressBlock();
    // The block settings of a fresh install, in card order.
    static QVariantList defaultBlockDefaults();
    // Places the visible blocks in minColumns to maxColumns columns.
    void layoutBlockViews();
    int numberOfColumns() const { return _numberOfColumns; }

    // The key loop over the visible blocks.
    QWidget* initialKeyView() const;
    QWidget* nextKeyView(QWidget* from) const;
    QWidget* previousKeyView(QWidget* from) const;

    // Hooks. The title, content controller and columns spanned of a block.
    virtual void title(QString* title, std::unique_ptr<LWBlockContentViewController>* controller,
        int* columnsSpanned, int blockID);
    // Which properties (and labels) decide whether an empty block is hidden.
    virtual void blockDefaultID(int* defaultID, QStringList* alwaysShowPropertiesToCheck,
        QString* labelToCheck, QString* labelNotToCheck, LWBlockView* blockView);

private:
    QList<QWidget*> keyLoop() const;
    LWBlockView* makeBlockView(const QVariantMap& entry);
    bool blockHasContent(LWBlockView* block);

    QPointer<LWBlockHolderView> _blockHolderView;
    LWCardSettings _settings;
    std::unique_ptr<LWTheme> _theme;
    QVariantMap _addressEntry;
    bool _applyAddressTemplate = false;
    bool _hideEmptyBlocks = false;
    int _numberOfColumns = 1;
};
