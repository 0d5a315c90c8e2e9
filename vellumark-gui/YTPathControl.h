// A path bar of the kit browser: the chain walked so far as segments, home
// first, each as wide as its label and shrunk to the room there is.
#pragma once

#include "vellumark-gui/YTPathCell.h"

#include "platform/appkit/SegmentedControl.h"

#include <QList>
#include <QStringList>

class YTPathControl : public platform::SegmentedControl {
public:
    explicit YTPathControl(QWidget* parent = nullptr);

    YTPathCell& pathCell() { return static_cast<YTPathCell&>(cell()); }

    // 20 plus the label's width in the system font of size 11, truncated.
    static int widthForLabel(const QString& label);
    // The widths fitted into available: middle segments first, in proportion
    // and never below 15, then the first, then the last. One segment never shrinks.
    static QList<int> shrunkWidths(QList<int> widths, int available);

    // Sets the segments and their widths and takes the summed width.
    void setPath(const QStringList& labels, int available);
};
