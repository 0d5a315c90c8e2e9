// A pasteboard with typed data on QMimeData: the general pasteboard is the
// system clipboard, the drag pasteboard and any other is private to us.
// Types are declared first; data, strings and property lists go under a
// declared type, each in the MIME type of PasteboardTypes.h.
#pragma once

#include "platform/appkit/PasteboardTypes.h"

#include <QByteArray>
#include <QColor>
#include <QMimeData>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <memory>

class QClipboard;

namespace platform {

class Pasteboard;

// Makes the data of declared types when they are first asked for.
class PasteboardOwner {
public:
    virtual ~PasteboardOwner() = default;
    // Puts the type's data on the pasteboard (or nothing, when it has none).
    virtual void pasteboardProvideDataForType(Pasteboard& pasteboard, const QString& type) = 0;
};

class Pasteboard : public QObject {
public:
    // An empty private pasteboard.
    Pasteboard();
    // A private pasteboard holding a copy of the data (a drop, for instance).
    explicit Pasteboard(const QMimeData& data);
    ~Pasteboard() override;

    static Pasteboard& generalPasteboard();
    static Pasteboard& dragPasteboard();

    // Empties the pasteboard and makes these the types it will hold; answers
    // the new change count.
    qint64 declareTypes(const QStringList& types);
    // The same, with an owner that makes each type's data when a reader first
    // asks for it here, or when the content is copied (a drag, the system
    // clipboard), since other programs cannot ask back. The owner is held
    // weakly: once it is gone, what it did not provide stays empty.
    qint64 declareTypes(const QStringList& types, const std::shared_ptr<PasteboardOwner>& owner);

    // Each returns false, changing nothing, for a type not declared (after
    // another program's change, nothing is declared until the next declaration).
    bool setData(const QByteArray& data, const QString& type);
    bool setString(const QString& string, const QString& type);
    // File names go as a list of file URLs; every other property list as XML.
    bool setPropertyList(const QVariant& plist, const QString& type);

    // The types held (declared by us, or offered by another program), in order.
    QStringList types() const;
    // The first of the types that the pasteboard holds; the empty string when none.
    QString availableTypeFromArray(const QStringList& types) const;

    // Empty or invalid when the type is not held or its data does not read.
    QByteArray dataForType(const QString& type) const;
    QString stringForType(const QString& type) const;
    // File names read as a list of local paths; URLs that are not local files are left out.
    QVariant propertyListForType(const QString& type) const;
    // The colour of "application/x-color": Qt's colour, or four 16-bit channels
    // (red, green, blue, alpha) as other toolkits write it; invalid when none reads.
    QColor colorForType(const QString& type) const;
    bool setColor(const QColor& color, const QString& type);

    // Grows by one at every declaration and every change from another program.
    qint64 changeCount() const { return _changeCount; }

    // A copy of the whole content, for a drag.
    std::unique_ptr<QMimeData> copyMimeData() const;

private:
    explicit Pasteboard(QClipboard* clipboard);
    const QMimeData& content() const;
    bool isDeclared(const QString& type) const;
    void publish();
    void provideDataForType(const QString& type) const;
    void provideAllData() const;

    QClipboard* _clipboard = nullptr;
    std::unique_ptr<QMimeData> _data;
    QStringList _declaredTypes;
    qint64 _changeCount = 0;
    // False while the system clipboard holds another program's data.
    bool _ownsContent = true;
    bool _publishing = false;
    std::weak_ptr<PasteboardOwner> _owner;
    // Lazily made types whose data was asked for already.
    mutable QStringList _providedTypes;
};

} // namespace platform
