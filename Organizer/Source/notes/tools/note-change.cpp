// note-change <library file> <note unique id> <contents>
// Another program's edit of a note: opens the library file, gives the note
// the contents as UTF-8 text and saves.
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKNote.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: note-change <library file> <note unique id> <contents>\n");
        return 2;
    }
    int result = 0;
    {
        QKLibrary library(arguments[1], QStringLiteral("Other"), 7);
        library.setCreateDatabaseIfNonexistent(false);
        platform::Error error;
        if (!library.connectWithError(&error)) {
            std::fprintf(stderr, "Error: %s\n", qPrintable(error.localizedDescription()));
            return 1;
        }
        const auto note = qkRecordCast<QKNote>(library.recordWithUniqueId(arguments[2]));
        if (!note) {
            std::fprintf(stderr, "Error: no note %s\n", qPrintable(arguments[2]));
            return 1;
        }
        note->setContentsAsString(arguments[3]);
        library.updateRecord(note);
        if (!library.save(&error)) {
            std::fprintf(stderr, "Error: %s\n", qPrintable(error.localizedDescription()));
            result = 1;
        }
        library.disconnect();
    }
    return result;
}
