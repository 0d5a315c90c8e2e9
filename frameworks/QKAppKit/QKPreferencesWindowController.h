// A preferences window: a toolbar with one button per pane over the pane
// being shown. The window is as wide as it was made and as tall as the
// chosen pane; its title is the pattern filled with the pane's label.
#pragma once

#include <QString>

#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QMainWindow;
class QStackedWidget;
class QToolBar;
class QKPreferencePane;

class QKPreferencesWindowController {
public:
    explicit QKPreferencesWindowController(int width);
    ~QKPreferencesWindowController();
    QKPreferencesWindowController(const QKPreferencesWindowController&) = delete;
    QKPreferencesWindowController& operator=(const QKPreferencesWindowController&) = delete;

    // Adds a pane in display order; the window owns it. The image is a named image.
    void addPane(const QString& name, std::unique_ptr<QKPreferencePane> pane, const QString& imageName,
        const QString& label, const QString& toolTip);
    // "%@" stands for the label of the pane shown.
    void setTitlePattern(const QString& pattern);

    // Shows the window, with the first pane when none was chosen yet.
    void showWindow();
    // Loads the pane when needed, tells it it is about to show, shows it and
    // resizes the window to it; false for an unknown name.
    bool selectPaneNamed(const QString& name);

    QMainWindow* window() const { return _window.get(); }
    QToolBar* toolbar() const { return _toolbar; }
    QString selectedPaneName() const;
    QKPreferencePane* paneNamed(const QString& name) const;
    QAction* actionForPane(const QString& name) const;
    int paneCount() const { return int(_panes.size()); }

private:
    struct Pane {
        QString name;
        QString label;
        QKPreferencePane* pane;
        QAction* action;
    };
    const Pane* find(const QString& name) const;

    std::unique_ptr<QMainWindow> _window;
    QToolBar* _toolbar;
    QActionGroup* _group;
    QStackedWidget* _stack;
    int _width;
    bool _placed = false;
    QString _titlePattern = QStringLiteral("%@");
    std::vector<Pane> _panes;
    const Pane* _selected = nullptr;
};
