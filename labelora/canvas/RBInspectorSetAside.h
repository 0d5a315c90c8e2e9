// The Smart Inspector out of sight and out of reach while a sheet is up:
// hidden and detached from the app-wide reference, so that no refresh reaches
// it, and put back when the sheet ends or its owner goes.
#pragma once

class HUDWindowController;

class RBInspectorSetAside {
public:
    RBInspectorSetAside() = default;
    ~RBInspectorSetAside();
    RBInspectorSetAside(const RBInspectorSetAside&) = delete;
    RBInspectorSetAside& operator=(const RBInspectorSetAside&) = delete;

    // Hides and detaches the inspector, when there is one and none is set aside yet.
    void setAside();
    // Attaches the inspector set aside again; the caller refreshes it.
    void restore();
    bool holdsInspector() const { return _inspector != nullptr; }

private:
    HUDWindowController* _inspector = nullptr;
};
