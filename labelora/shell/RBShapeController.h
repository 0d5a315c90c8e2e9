// The shapes library of the graphics drawer: the read-only "Shapes Library"
// store of the resources, whose built-in entries are made fresh, in the
// user's last style and size for their class, each time they are used.
#pragma once

#include "labelora/shell/RBLibraryController.h"

class RBShapeController : public RBLibraryController {
public:
    // The nib name is "Shapes".
    explicit RBShapeController(const QString& nibName);

    void importOldLibraries() override { }
    QString libraryPath() const override;
    bool isResourceLibrary() const override { return true; }
    QString defaultCollectionName() const override;
    QString preferenceKeyOfType(int type) const override;
    std::optional<RBLayer> graphicsForCell(qint64 position) override;
    int collectionListMinimumHeight() const override { return 0; }

protected:
    void awakeFromNib() override;
};
