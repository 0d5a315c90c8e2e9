// The help window that explains smart templates after one is chosen: two
// help views, the first for index 0 and the second for any other, a button
// that closes it and a box that stops it from coming back.
#pragma once

#include <QObject>
#include <QString>

class QCheckBox;
class QStackedWidget;
class QWidget;

class RBHelpWindowController : public QObject {
public:
    // The setting that stops the help from being shown.
    static const QString DisableSmartTemplateHelpKey; // "DisableSmartTemplateHelp"

    RBHelpWindowController();
    ~RBHelpWindowController() override;

    // The one help window of the run, made on first use.
    static RBHelpWindowController& sharedHelpWindow();

    // Before the window is shown: which view and which title.
    void showViewIndex(qint64 index, const QString& title);
    void showWindow();
    QWidget* window() const { return _window; }
    qint64 viewIndex() const { return _viewIndex; }

    void doneAction();
    void dontShowAgainAction();
    QCheckBox* dontShowAgainBox() const { return _dontShowAgain; }

private:
    void awakeFromNib();

    qint64 _viewIndex = 0;
    QString _viewTitle;
    bool _loaded = false;
    QWidget* _window = nullptr;
    QStackedWidget* _views = nullptr;
    QCheckBox* _dontShowAgain = nullptr;
};
