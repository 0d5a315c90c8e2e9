/*
 * Checks how actions travel along a chain of responders and how a menu is validated against that
 * chain. The named responders write to a shared log, which shows who handled an action. The search
 * starts at a given responder and follows the next responders until one has the action. A menu
 * asks a callback for that starting point, so the same item can reach different handlers over
 * time.
 */
#include "platform/appkit/Responder.h"
#include "platform/appkit/MenuValidation.h"

#include <QAction>
#include <QMenu>

#include <gmock/gmock.h>

using platform::Responder;
using platform::ValidatedItem;
using testing::ElementsAre;

namespace {

class Named : public Responder {
public:
    Named(std::vector<QString>& log, const QString& name, std::initializer_list<const char*> actions)
        : _name(name)
    {
        // The handlers hold this and a reference to the log, so a Named must stay at the address
        // where it was built and the log must outlive it.
        for (const char* action : actions)
            addAction(action, [&log, this, action](QObject*) { log.push_back(_name + " " + action); });
    }
    bool validateUserInterfaceItem(ValidatedItem& item) override
    {
        if (item.action() == "toggleGrid:") {
            item.setState(gridShown);
            item.setTitle(gridShown ? "Hide Grid" : "Show Grid");
        }
        // The return value decides whether the item is enabled. Actions other than printing are
        // accepted whatever canPrint says.
        return item.action() != "printDocument:" || canPrint;
    }
    bool gridShown = false;
    bool canPrint = false;

private:
    QString _name;
};

// canvas, editor, window controller, document, application controller
struct Chain {
    // Declared first, so it is built before the responders that refer to it and destroyed after
    // them.
    std::vector<QString> log;
    Named canvas { log, "canvas", { "copy:", "toggleGrid:" } };
    Named editor { log, "editor", { "copy:", "zoomIn:" } };
    Named window { log, "window", { "printDocument:" } };
    Named document { log, "document", { "saveDocument:" } };
    Named controller { log, "controller", { "newDocument:", "saveDocument:" } };
    Chain()
    {
        canvas.setNextResponder(&editor);
        editor.setNextResponder(&window);
        window.setNextResponder(&document);
        document.setNextResponder(&controller);
    }
};

TEST(Responder, ActionsGoToTheNearestResponderThatHasThem)
{
    Chain chain;
    for (const char* action : { "copy:", "zoomIn:", "saveDocument:", "newDocument:" })
        EXPECT_TRUE(platform::sendAction(&chain.canvas, action));
    EXPECT_FALSE(platform::sendAction(&chain.canvas, "orderFrontColorPanel:"));
    // Document and controller both have this action; starting from the window, the document is
    // nearer.
    EXPECT_TRUE(platform::sendAction(&chain.window, "saveDocument:"));
    EXPECT_THAT(chain.log,
        ElementsAre("canvas copy:", "editor zoomIn:", "document saveDocument:", "controller newDocument:",
            "document saveDocument:"));
}

TEST(Responder, MenuIsValidatedBeforeItShowsAndSendsAlongTheChain)
{
    Chain chain;
    QMenu menu;
    QMenu* viewMenu = menu.addMenu("View");
    QAction* grid = viewMenu->addAction("Grid");
    ValidatedItem::setAction(grid, "toggleGrid:");
    QAction* print = menu.addAction("Print…");
    ValidatedItem::setAction(print, "printDocument:");
    QAction* orphan = menu.addAction("Colors");
    ValidatedItem::setAction(orphan, "orderFrontColorPanel:");
    QAction* plain = menu.addAction("About");
    Responder* first = &chain.canvas;
    platform::attachMenuToResponderChain(&menu, [&] { return first; });

    emit menu.aboutToShow();
    // The window has the print action but refuses it while canPrint is false. For the colour item
    // no responder has the action at all.
    EXPECT_FALSE(print->isEnabled());
    EXPECT_FALSE(orphan->isEnabled());
    EXPECT_TRUE(plain->isEnabled()) << "items without an action are left alone";

    chain.window.canPrint = true;
    chain.canvas.gridShown = true;
    emit menu.aboutToShow();
    // Grid sits in the submenu, so that menu's own signal is sent before the item is checked.
    emit viewMenu->aboutToShow();
    EXPECT_TRUE(print->isEnabled());
    EXPECT_TRUE(grid->isChecked());
    EXPECT_EQ(grid->text(), "Hide Grid");

    grid->trigger();
    first = &chain.document; // the chain of the window in front when the item is chosen
    // From the document the chain leads on to the controller alone, and neither can print, so the
    // log stays as it was.
    print->trigger();
    EXPECT_THAT(chain.log, ElementsAre("canvas toggleGrid:"));
    first = &chain.canvas;
    print->trigger();
    EXPECT_THAT(chain.log, ElementsAre("canvas toggleGrid:", "window printDocument:"));
}

// A window that forwards an action to its editor, whose chain leads back to the window.
struct Forwarding : Responder {
    int runs = 0;
    explicit Forwarding(Responder& editor)
    {
        addAction("createTextBoxAction:", [this, &editor](QObject* sender) {
            ++runs;
            platform::sendAction(&editor, "createTextBoxAction:", sender);
        });
    }
};

TEST(Responder, AnActionComingBackToItsHandlerEndsThere)
{
    // The editor lacks the action, so it goes on to the window, whose handler sends it to the
    // editor again. Its second arrival must not run the handler, or the two would call each other
    // without end.
    Responder editor;
    Forwarding window(editor);
    editor.setNextResponder(&window);
    EXPECT_TRUE(platform::sendAction(&editor, "createTextBoxAction:"));
    EXPECT_EQ(window.runs, 1);
    EXPECT_TRUE(platform::sendAction(&window, "createTextBoxAction:")) << "and runs again later";
    EXPECT_EQ(window.runs, 2);
}

} // namespace
