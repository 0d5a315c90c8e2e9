// A document window for the wizard's tests: it lays a real document out and
// counts what the wizard asks of it.
#pragma once

#include "labelora/model/RBDocument.h"
#include "labelora/model/RBTextArea.h"
#include "labelora/shell/RBLayoutSetup.h"
#include "labelora/shell/RBLayoutSheetDelegate.h"

#include <QWidget>

// Stands on both sides of the layout code: it is the wizard's delegate and also the host of setup,
// so a choice made in the wizard reaches a real RBDocument through RBLayoutSetup.
class FakeLayoutSheetWindow : public RBLayoutSheetDelegate, public RBLayoutSetup::Host {
public:
    QWidget* layoutSheetParentWindow() override { return &window; }
    RBDocument* layoutSheetDocument() override { return &document; }
    qint64 chooseLayout(const QString& path, const std::optional<QVariantMap>& layout, bool untitled) override
    {
        chosenPath = path;
        return setup.chooseLayout(path, layout, untitled);
    }
    void chooseBlankLayout(const QVariantMap& layout, bool includesLabelType, qint64 projectType,
        bool isVertical, bool isNewDocument) override
    {
        ++blankLayouts;
        vertical = isVertical;
        setup.chooseBlankLayout(layout, includesLabelType, projectType, isVertical, isNewDocument);
    }
    void removeLayoutSheetController() override { ++removed; }
    void switchToDesignMode() override { designMode = true; }
    // Ignores the field string and hands out a new 100 by 40 box on each call, so the layout does
    // not depend on the field.
    std::shared_ptr<RBTextArea> textObjForPreformattedFieldStr(const QString&) override
    {
        auto box = std::make_shared<RBTextArea>();
        box->setBoundsNoOtherChanges(QRectF(0, 0, 100, 40));
        return box;
    }

    QWidget window;
    RBDocument document;
    // Stays below document, to which it is bound: members are built in this order and destroyed in
    // reverse, so setup goes first.
    RBLayoutSetup setup { document, *this };
    QString chosenPath;
    int blankLayouts = 0;
    int removed = 0;
    bool vertical = false;
    bool designMode = false;
};
