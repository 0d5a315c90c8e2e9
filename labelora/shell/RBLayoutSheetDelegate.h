// What the new-design wizard asks of the document window that shows it.
#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

class QWidget;
class RBDocument;

class RBLayoutSheetDelegate {
public:
    virtual ~RBLayoutSheetDelegate() = default;
    // The window the wizard is a sheet on.
    virtual QWidget* layoutSheetParentWindow() = 0;
    virtual RBDocument* layoutSheetDocument() = 0;
    // Loads a template; the label type of the loaded design.
    virtual qint64 chooseLayout(
        const QString& path, const std::optional<QVariantMap>& layoutDict, bool createUntitledFile)
        = 0;
    virtual void chooseBlankLayout(const QVariantMap& layout, bool includesLabelType, qint64 projectType,
        bool isVertical, bool isNewDocument)
        = 0;
    virtual void removeLayoutSheetController() = 0;
    virtual void updateDescriptionText() { }
};
