// Told by a text storage around the processing of each edit.
#pragma once

namespace platform {

class TextStorage;

class TextStorageDelegate {
public:
    virtual ~TextStorageDelegate() = default;
    // May still change attributes; such changes join the edit being processed.
    virtual void textStorageWillProcessEditing(TextStorage& storage) { }
    // The edit is final and the layout managers have been told.
    virtual void textStorageDidProcessEditing(TextStorage& storage) { }
};

} // namespace platform
