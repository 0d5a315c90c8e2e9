// The "Arrange" tool panel: buttons whose tag, in thousands, names a canvas
// command (stacking order, alignment, same size, even distribution); the
// buttons of each group are enabled by what the selection allows.
#pragma once

#include <QList>
#include <QObject>

class HUDWindowController;
class QWidget;
class RBCompImageButton;

class HUDArrangePanel : public QObject {
public:
    HUDArrangePanel(HUDWindowController& inspector, QWidget* view);

    // updateArrangeTools.
    void update();
    // arrangeToolsAction: tag / 1000 selects the command; 14 and above do nothing.
    void action(qint64 tag);

    // The button whose tag / 1000 is the command; null for none.
    RBCompImageButton* button(qint64 command) const;
    QWidget* alignControls() const { return _alignControls; }
    QWidget* sameSizeControls() const { return _sameSizeControls; }
    QWidget* distributeControls() const { return _distributeControls; }

private:
    HUDWindowController& _inspector;
    QWidget* _alignControls = nullptr;
    QWidget* _sameSizeControls = nullptr;
    QWidget* _distributeControls = nullptr;
    QList<RBCompImageButton*> _buttons;
};
