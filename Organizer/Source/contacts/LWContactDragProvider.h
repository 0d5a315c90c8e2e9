// The data of people dragged out of a contacts table, made when a reader asks
// for it: the records (for drops within Daymora), their vCards, and a vCard
// file of them (as a file name and as a file address). The file goes into a
// folder of its own in the private temporary folder and is created
// exclusively, never opened over an existing file or link.
#pragma once

#include "frameworks/QKDataModel/QKPerson.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/foundation/Error.h"

class LWContactDragProvider : public platform::PasteboardOwner {
public:
    explicit LWContactDragProvider(QList<QKPersonRef> people);

    // The types in the order a drag declares them.
    static QStringList draggedTypes();
    void pasteboardProvideDataForType(platform::Pasteboard& pasteboard, const QString& type) override;

    // Writes the vCard file once; its path, or empty with an error.
    QString vCardFilePath(platform::Error* error = nullptr);

private:
    QList<QKPersonRef> _people;
    QString _filePath;
};
