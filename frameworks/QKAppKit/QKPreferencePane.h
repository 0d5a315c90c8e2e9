// One pane of a preferences window: the window makes its view on first use
// (mainViewDidLoad runs once, after it) and tells it each time it is about
// to be shown (willSelect) and when it was left (didUnselect).
#pragma once

#include <QString>
#include <QWidget>

class QKPreferencePane : public QWidget {
public:
    explicit QKPreferencePane(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }

    // The name of the pane's layout.
    virtual QString mainNibName() const = 0;
    // Builds the view once and runs mainViewDidLoad; answers the pane.
    QWidget* loadMainView();
    bool isLoaded() const { return _loaded; }
    // Shows the current settings again (loading the view the first time),
    // for a pane held inside another.
    void reloadMainView();

    virtual void willSelect() { }
    // The window has shown another pane instead.
    virtual void didUnselect() { }

protected:
    // Makes the pane's controls in the pane.
    virtual void buildMainView() = 0;
    virtual void mainViewDidLoad() { }

private:
    bool _loaded = false;
};
