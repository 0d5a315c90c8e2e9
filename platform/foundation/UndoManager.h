// An undo manager that records inverse calls, grouped by turn of the event loop or
// by explicit groups, with named steps and notifications a document can follow.
#pragma once

#include <QString>

#include <deque>
#include <functional>
#include <vector>

namespace platform {

// Posted with the undo manager as object; each text is the name with the prefix "NS"
// ("NSUndoManagerCheckpointNotification", ...).
extern const QString UndoManagerCheckpointNotification;
extern const QString UndoManagerWillUndoChangeNotification;
extern const QString UndoManagerDidUndoChangeNotification;
extern const QString UndoManagerWillRedoChangeNotification;
extern const QString UndoManagerDidRedoChangeNotification;
extern const QString UndoManagerDidOpenUndoGroupNotification;
extern const QString UndoManagerWillCloseUndoGroupNotification;
extern const QString UndoManagerDidCloseUndoGroupNotification;

// Notifications, in order:
// - a new outermost group: DidOpenUndoGroup (nested groups fold into it and post only
//   Checkpoint);
// - closing the outermost group: Checkpoint, WillCloseUndoGroup (observers may still
//   register into it), then DidCloseUndoGroup once the group is recorded as an undo
//   step; a group left empty is dropped and posts no DidCloseUndoGroup;
// - undo: Checkpoint, WillUndoChange, the inverses, DidUndoChange; redo likewise.
// A change count therefore follows with done on DidCloseUndoGroup, undone on
// DidUndoChange and redone on DidRedoChange. Undo and redo post no group notifications.
class UndoManager {
public:
    UndoManager() = default;
    ~UndoManager();
    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;

    // Records fn as the inverse of a change about to be made to target. Outside undo and
    // redo it joins the open group (opening the automatic group of this turn when grouping
    // by event and none is open) and clears the redo stack; while undoing it becomes part
    // of the redo step, while redoing part of the undo step. Ignored while registration
    // is disabled.
    void registerUndo(const void* target, std::function<void()> fn);

    // Grouping by event (on by default): the automatic group is opened by the first
    // registration and closed when control returns to the event loop. A loop that spins
    // the event loop inside one event keeps its changes in one step by bracketing them
    // with beginUndoGrouping/endUndoGrouping.
    bool groupsByEvent() const { return _groupsByEvent; }
    void setGroupsByEvent(bool on) { _groupsByEvent = on; }
    // Ends the turn's automatic group now (when it is open and no explicit group is open inside it).
    void closeAutomaticGroup();

    // Explicit groups may span turns; nested groups fold into the outermost one.
    void beginUndoGrouping();
    void endUndoGrouping();
    int groupingLevel() const { return _level; }

    // A place in the open group's changes that a caller can go back to while the
    // group stays open: the changes registered after it are undone and dropped,
    // earlier changes and earlier steps are left alone. A mark taken with no group
    // open is at 0.
    using Mark = size_t;
    Mark mark() const;
    // Runs the inverses registered after the mark in reverse order, recording
    // nothing; does nothing outside an open group or inside undo and redo.
    void revertToMark(Mark mark);

    // Names the open group, or when none is open the last undo step.
    void setActionName(const QString& name);
    QString undoActionName() const;
    QString redoActionName() const;

    bool canUndo() const;
    bool canRedo() const { return !_redoStack.empty(); }
    // Closes an open outermost group first, then runs the last step's inverses in reverse
    // order of registration. Does nothing (and answers false) inside undo or redo, with
    // nested groups open or with nothing to undo. If an inverse throws, what ran becomes
    // the redo step, what did not stays on the undo stack, and the exception propagates.
    bool undo();
    bool redo();
    bool isUndoing() const { return _state == State::Undoing; }
    bool isRedoing() const { return _state == State::Redoing; }

    // Counted: registration is enabled again after as many enables as disables.
    void disableUndoRegistration();
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const { return _disableCount == 0; }

    // Clears both stacks and the open group's actions (open groups stay open).
    void removeAllActions();
    // Removes the target's actions everywhere, also those of a step being undone that have
    // not run yet; steps left empty are dropped.
    void removeAllActions(const void* target);

    // 0 means unlimited; the oldest steps are dropped beyond the limit.
    int levelsOfUndo() const { return _levelsOfUndo; }
    void setLevelsOfUndo(int levels);

private:
    struct Action {
        const void* target;
        std::function<void()> fn;
    };
    struct Group {
        std::vector<Action> actions;
        QString name;
    };
    enum class State { Idle, Undoing, Redoing };

    Group* currentGroup();
    bool replay(std::deque<Group>& from, std::deque<Group>& to, State state, const QString& willName,
        const QString& didName);
    void push(std::deque<Group>& stack, Group group);
    void trim(std::deque<Group>& stack) const;
    void post(const QString& name);

    std::deque<Group> _undoStack; // back is the newest step
    std::deque<Group> _redoStack;
    Group _openGroup; // valid while _level > 0 outside undo and redo
    Group _replayGroup; // collects the registrations made while undoing or redoing
    std::vector<Action> _replaying; // inverses of the step being undone or redone, not run yet
    State _state = State::Idle;
    int _level = 0;
    int _disableCount = 0;
    int _levelsOfUndo = 0;
    bool _groupsByEvent = true;
    bool _automaticGroupOpen = false;
    bool _closePending = false; // the turn ended while an explicit group was open inside the automatic one
};

// Disables registration on an undo manager (which may be null) for its lifetime.
class UndoRegistrationDisabler {
public:
    explicit UndoRegistrationDisabler(UndoManager* manager)
        : _manager(manager)
    {
        if (_manager)
            _manager->disableUndoRegistration();
    }
    ~UndoRegistrationDisabler()
    {
        if (_manager)
            _manager->enableUndoRegistration();
    }
    UndoRegistrationDisabler(const UndoRegistrationDisabler&) = delete;
    UndoRegistrationDisabler& operator=(const UndoRegistrationDisabler&) = delete;

private:
    UndoManager* _manager;
};

} // namespace platform
