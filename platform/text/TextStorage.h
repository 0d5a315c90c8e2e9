// The text behind layout managers and text views: an attributed string that
// collects its edits (in an editing bracket or one at a time) and, when
// editing ends, processes them: it posts the will- and did-process
// notifications (object: the storage), tells its delegate, and has its layout
// managers invalidate what the edit touched. The layout managers hear of an
// edit before the did-process observers, so those may ask for layout.
//
// Made through std::make_shared (views keep weak references for undo); it
// holds its layout managers.
#pragma once

#include "platform/text/AttributedString.h"

#include <QString>

#include <memory>
#include <vector>

namespace platform {

class LayoutManager;
class TextStorageDelegate;

extern const QString
    TextStorageWillProcessEditingNotification; // "NSTextStorageWillProcessEditingNotification"
extern const QString TextStorageDidProcessEditingNotification; // "NSTextStorageDidProcessEditingNotification"

enum TextStorageEditedMask : unsigned {
    TextStorageEditedAttributes = 1,
    TextStorageEditedCharacters = 2,
};

class TextStorage : public AttributedString, public std::enable_shared_from_this<TextStorage> {
public:
    TextStorage();
    explicit TextStorage(const AttributedString& string);
    explicit TextStorage(const QString& string, const QVariantMap& attributes = {});
    ~TextStorage() override;
    TextStorage(const TextStorage&) = delete;
    TextStorage& operator=(const TextStorage&) = delete;
    using AttributedString::operator=;

    // A layout manager belongs to one storage at a time; adding it here takes it off its old one.
    void addLayoutManager(std::shared_ptr<LayoutManager> manager);
    void removeLayoutManager(LayoutManager* manager);
    const std::vector<std::shared_ptr<LayoutManager>>& layoutManagers() const { return _layoutManagers; }

    TextStorageDelegate* delegate() const { return _delegate; }
    void setDelegate(TextStorageDelegate* delegate) { _delegate = delegate; }

    // Brackets nest; the edits inside are processed once, when the outermost ends.
    void beginEditing();
    void endEditing();
    bool isEditing() const { return _editingDepth > 0; }

    // The edit being processed (during the notifications and callbacks) or
    // collected so far: what changed, the changed range in the new text, and
    // the change in length.
    unsigned editedMask() const;
    Range editedRange() const;
    qint64 changeInLength() const;

    // Records an edit; outside a bracket it is processed at once. The mutators call it.
    void edited(unsigned mask, Range oldRange, qint64 changeInLength);

protected:
    void didReplaceCharacters(Range oldRange, qint64 newLength) override;
    void didChangeAttributes(Range range) override;

private:
    struct Edit {
        unsigned mask = 0;
        Range range; // in the text after the edit
        qint64 delta = 0;
    };

    void processEditing();
    void notifyLayoutManagers(const Edit& edit);

    std::vector<std::shared_ptr<LayoutManager>> _layoutManagers;
    TextStorageDelegate* _delegate = nullptr;
    int _editingDepth = 0;
    bool _processing = false;
    Edit _pending;
    Edit _current; // valid while processing
};

} // namespace platform
