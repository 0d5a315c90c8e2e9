// The accessory of the export panel: format, resolution, TIFF compression,
// JPEG quality and what is exported (the design area or the printed pages).
#pragma once

#include "labelora/output/RBPrintedPagesExport.h"

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QLabel;
class QSlider;

class RBExportAccessory : public QWidget {
public:
    explicit RBExportAccessory(QWidget* parent = nullptr);

    // Envelopes, letterheads and disc labels (types 5, 6, 7, 8, 17, 18) export
    // their printed pages only: the size choice is hidden and the accessory 82
    // points high, else 109.
    void configureForLabelType(qint64 labelType);
    static bool exportsPrintedPagesOnly(qint64 labelType);
    // Shows the controls of the chosen format.
    void exportPanelAccessoryAction();

    RBExportChoice choice() const;
    // Column 0 the design area, 1 the printed pages.
    qint64 sizeColumn() const;
    QString requiredFileType() const { return RBExportChoice::extensionForFormat(choice().format); }

    QComboBox* formatPopup() const { return _exportPanelFormatPopup; }
    QComboBox* resolutionPopup() const { return _exportPanelResolutionPopup; }
    QComboBox* compressionPopup() const { return _exportPanelCompressionPopup; }
    QLabel* compressionLabel() const { return _exportCompressionLabel; }
    QWidget* jpegView() const { return _exportPanelJPEGView; }
    QSlider* jpegSlider() const { return _exportPanelJPEGSlider; }
    QWidget* sizeView() const { return _exportPanelSizeView; }
    QButtonGroup* sizeMatrix() const { return _exportPanelSizeMatrix; }

private:
    QComboBox* _exportPanelFormatPopup = nullptr;
    QComboBox* _exportPanelResolutionPopup = nullptr;
    QComboBox* _exportPanelCompressionPopup = nullptr;
    QLabel* _exportCompressionLabel = nullptr;
    QWidget* _exportPanelJPEGView = nullptr;
    QSlider* _exportPanelJPEGSlider = nullptr;
    QWidget* _exportPanelSizeView = nullptr;
    QButtonGroup* _exportPanelSizeMatrix = nullptr;
};
