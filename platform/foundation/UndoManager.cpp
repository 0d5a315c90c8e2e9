/*
 * Records the inverse of each change as a function and runs these functions to undo or redo.
 * Registrations collect in an open group, which goes onto the undo stack when the outermost
 * grouping ends. With grouping by event, the first change opens a group itself and a call deferred
 * to the run loop closes it. During undo or redo the functions register their own inverses, which
 * form the step for the opposite stack. The state decides where a registration goes, and the level
 * counts nested groups.
 */
#include "platform/foundation/UndoManager.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

#include <QtGlobal>

#include <algorithm>
#include <climits>

namespace platform {

const QString UndoManagerCheckpointNotification = QStringLiteral("NSUndoManagerCheckpointNotification");
const QString UndoManagerWillUndoChangeNotification
    = QStringLiteral("NSUndoManagerWillUndoChangeNotification");
const QString UndoManagerDidUndoChangeNotification = QStringLiteral("NSUndoManagerDidUndoChangeNotification");
const QString UndoManagerWillRedoChangeNotification
    = QStringLiteral("NSUndoManagerWillRedoChangeNotification");
const QString UndoManagerDidRedoChangeNotification = QStringLiteral("NSUndoManagerDidRedoChangeNotification");
const QString UndoManagerDidOpenUndoGroupNotification
    = QStringLiteral("NSUndoManagerDidOpenUndoGroupNotification");
const QString UndoManagerWillCloseUndoGroupNotification
    = QStringLiteral("NSUndoManagerWillCloseUndoGroupNotification");
const QString UndoManagerDidCloseUndoGroupNotification
    = QStringLiteral("NSUndoManagerDidCloseUndoGroupNotification");

namespace {

// The automatic group closes before any other call deferred to the same pass, so that
// work queued during a change sees the change recorded.
constexpr int CloseOrder = INT_MIN;

} // namespace

UndoManager::~UndoManager()
{
    // The deferred closing call captures this object and must not outlive it.
    RunLoop::mainRunLoop().cancelPreviousPerformRequests(this);
}

void UndoManager::post(const QString& name)
{
    NotificationCenter::defaultCenter().postNotification(name, this);
}

void UndoManager::registerUndo(const void* target, std::function<void()> fn)
{
    if (!fn || !isUndoRegistrationEnabled())
        return;
    // During undo or redo a registration joins the opposite step. It opens no group and leaves the
    // redo stack alone, or the first inverse registered by a redo would wipe the steps still to be
    // redone.
    if (_state != State::Idle) {
        _replayGroup.actions.push_back({ target, std::move(fn) });
        return;
    }
    if (_level == 0) {
        if (!_groupsByEvent) {
            qWarning("UndoManager: a change was registered outside any undo group and is not undoable");
            return;
        }
        beginUndoGrouping();
        _automaticGroupOpen = true;
        RunLoop::mainRunLoop().performOnNextTurn(
            this, [this] { closeAutomaticGroup(); }, CloseOrder);
    }
    // The undone steps were recorded against a state that this change leaves behind. Clearing
    // comes after the checks, so a refused registration keeps them.
    _redoStack.clear();
    _openGroup.actions.push_back({ target, std::move(fn) });
}

void UndoManager::closeAutomaticGroup()
{
    if (!_automaticGroupOpen)
        return;
    // For example, the automatic group is at level 1 and a caller's group raises it to 2. This
    // call then only sets the flag, and the inner endUndoGrouping() that returns to level 1 queues
    // the closing again.
    if (_level > 1) {
        _closePending = true; // closed on the turn after the inner groups end
        return;
    }
    endUndoGrouping();
}

void UndoManager::beginUndoGrouping()
{
    ++_level;
    // While replaying, groups are only counted: all registrations form one opposite step, however
    // they are nested.
    if (_state != State::Idle)
        return;
    if (_level == 1) {
        _openGroup = Group();
        post(UndoManagerDidOpenUndoGroupNotification);
    } else {
        post(UndoManagerCheckpointNotification);
    }
}

void UndoManager::endUndoGrouping()
{
    if (_level == 0) {
        qWarning("UndoManager: endUndoGrouping without a matching beginUndoGrouping");
        return;
    }
    if (_state != State::Idle) {
        --_level;
        return;
    }
    post(UndoManagerCheckpointNotification);
    if (_level > 1) {
        --_level;
        if (_level == 1 && _closePending) {
            _closePending = false;
            RunLoop::mainRunLoop().performOnNextTurn(
                this, [this] { closeAutomaticGroup(); }, CloseOrder);
        }
        return;
    }
    post(UndoManagerWillCloseUndoGroupNotification);
    _level = 0;
    // The group may be ended early, as undo() does. Its queued closing call is then dropped, or it
    // could close a later automatic group too soon.
    if (_automaticGroupOpen)
        RunLoop::mainRunLoop().cancelPreviousPerformRequests(this);
    _automaticGroupOpen = false;
    _closePending = false;
    Group group = std::move(_openGroup);
    _openGroup = Group();
    // A group without actions leaves no step to undo, and its closing is not announced as done.
    if (group.actions.empty())
        return;
    push(_undoStack, std::move(group));
    post(UndoManagerDidCloseUndoGroupNotification);
}

UndoManager::Mark UndoManager::mark() const
{
    // A mark is the number of actions in the open group, so it has a meaning only until that group
    // closes.
    return _state == State::Idle && _level > 0 ? _openGroup.actions.size() : 0;
}

void UndoManager::revertToMark(Mark mark)
{
    if (_state != State::Idle || _level == 0)
        return;
    // Inverses registered by the functions below must not be recorded, as they would refill the
    // group that the loop is emptying.
    UndoRegistrationDisabler disabler(this);
    // With mark 2 and five actions, the fifth, fourth and third run in that order, newest first.
    // Each leaves the group before it runs.
    while (_openGroup.actions.size() > mark) {
        const Action action = std::move(_openGroup.actions.back());
        _openGroup.actions.pop_back();
        action.fn();
    }
}

UndoManager::Group* UndoManager::currentGroup()
{
    // A name set during undo or redo goes to the opposite step. With no group open, the latest
    // finished step is renamed instead.
    if (_state != State::Idle)
        return &_replayGroup;
    if (_level > 0)
        return &_openGroup;
    return _undoStack.empty() ? nullptr : &_undoStack.back();
}

void UndoManager::setActionName(const QString& name)
{
    if (Group* group = currentGroup())
        group->name = name;
}

QString UndoManager::undoActionName() const
{
    // undo() closes the open group and replays it first, so its name is the one to show. An empty
    // one is skipped because it leaves no step.
    if (_state == State::Idle && _level > 0 && !_openGroup.actions.empty())
        return _openGroup.name;
    return _undoStack.empty() ? QString() : _undoStack.back().name;
}

QString UndoManager::redoActionName() const
{
    return _redoStack.empty() ? QString() : _redoStack.back().name;
}

bool UndoManager::canUndo() const
{
    return !_undoStack.empty() || (_state == State::Idle && _level > 0 && !_openGroup.actions.empty());
}

bool UndoManager::undo()
{
    if (_state != State::Idle || _level > 1) {
        qWarning("UndoManager: undo is not possible inside undo, redo or a nested undo group");
        return false;
    }
    if (_level == 1)
        endUndoGrouping();
    return replay(_undoStack, _redoStack, State::Undoing, UndoManagerWillUndoChangeNotification,
        UndoManagerDidUndoChangeNotification);
}

bool UndoManager::redo()
{
    if (_state != State::Idle || _level > 1) {
        qWarning("UndoManager: redo is not possible inside undo, redo or a nested undo group");
        return false;
    }
    // If the open group holds changes, registering them has already cleared the redo stack, and
    // redo then answers false.
    if (_level == 1)
        endUndoGrouping();
    return replay(_redoStack, _undoStack, State::Redoing, UndoManagerWillRedoChangeNotification,
        UndoManagerDidRedoChangeNotification);
}

bool UndoManager::replay(std::deque<Group>& from, std::deque<Group>& to, State state, const QString& willName,
    const QString& didName)
{
    post(UndoManagerCheckpointNotification);
    if (from.empty())
        return false;
    post(willName);
    // Observers of the notice may have removed the actions, so the stack is tested again before
    // its last entry is read.
    if (from.empty())
        return false;
    Group step = std::move(from.back());
    from.pop_back();
    _state = state;
    // The actions still to run are kept in a member, so that removeAllActions() called by one of
    // them can also drop the rest.
    _replaying = std::move(step.actions);
    // The opposite step starts with the same name, so redo shows the name that undo showed unless
    // an action sets another.
    _replayGroup = Group { {}, step.name };

    // Whatever happens, the registrations made so far form the opposite step.
    auto finish = [&] {
        _state = State::Idle;
        if (_level != 0)
            qWarning("UndoManager: an undo group opened while undoing or redoing was not closed");
        _level = 0;
        _replaying.clear();
        Group opposite = std::move(_replayGroup);
        _replayGroup = Group();
        if (!opposite.actions.empty())
            push(to, std::move(opposite));
    };
    try {
        while (!_replaying.empty()) {
            const Action action = std::move(_replaying.back());
            _replaying.pop_back();
            action.fn();
        }
    } catch (...) {
        // If the second of three actions throws, the third has already run and the second is
        // dropped. The first returns to its stack as a step of its own, while the inverses
        // registered so far go to the other stack.
        if (!_replaying.empty())
            push(from, Group { std::move(_replaying), step.name });
        finish();
        throw;
    }
    finish();
    // Posted once the state is idle again, so an observer sees the finished stacks and may start
    // another undo.
    post(didName);
    return true;
}

void UndoManager::disableUndoRegistration()
{
    ++_disableCount;
}

void UndoManager::enableUndoRegistration()
{
    if (_disableCount == 0) {
        qWarning("UndoManager: enableUndoRegistration without a matching disableUndoRegistration");
        return;
    }
    --_disableCount;
}

void UndoManager::removeAllActions()
{
    // Level and state stay as they are: an open group must still be ended, and a running replay
    // stops after its current action.
    _undoStack.clear();
    _redoStack.clear();
    _openGroup.actions.clear();
    _replayGroup.actions.clear();
    _replaying.clear();
}

void UndoManager::removeAllActions(const void* target)
{
    const auto strip = [target](std::vector<Action>& actions) {
        std::erase_if(actions, [target](const Action& a) { return a.target == target; });
    };
    for (auto* stack : { &_undoStack, &_redoStack }) {
        for (Group& group : *stack)
            strip(group.actions);
        // A step left without actions would make one undo do nothing visible, so it is removed.
        // The open group may stay empty, since endUndoGrouping() discards it then.
        std::erase_if(*stack, [](const Group& g) { return g.actions.empty(); });
    }
    strip(_openGroup.actions);
    strip(_replayGroup.actions);
    strip(_replaying);
}

void UndoManager::setLevelsOfUndo(int levels)
{
    // Zero means no limit, as trim() then removes nothing; negative values become zero.
    _levelsOfUndo = std::max(0, levels);
    trim(_undoStack);
    trim(_redoStack);
}

void UndoManager::push(std::deque<Group>& stack, Group group)
{
    stack.push_back(std::move(group));
    trim(stack);
}

void UndoManager::trim(std::deque<Group>& stack) const
{
    // The oldest steps are at the front: with a limit of 3, a stack of five loses its first two.
    while (_levelsOfUndo > 0 && stack.size() > size_t(_levelsOfUndo))
        stack.pop_front();
}

} // namespace platform
