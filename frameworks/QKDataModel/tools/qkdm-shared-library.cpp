// qkdm-shared-library
// Connects the local library through the shared manager, saves a person and
// returns from main: the libraries, their monitors and the notification
// centres must go in order when the program ends.
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QKLibrary* library = QKLibraryManager::sharedManager().localLibrary();
    platform::Error error;
    if (!library->connectWithError(&error)) {
        std::fprintf(stderr, "Error: %s\n", qPrintable(error.localizedDescription()));
        return 1;
    }
    auto person = std::make_shared<QKPerson>();
    person->setValue(QStringLiteral("Exit"), QKFirstNameProperty);
    library->addRecord(person);
    if (!library->save(&error)) {
        std::fprintf(stderr, "Error: %s\n", qPrintable(error.localizedDescription()));
        return 1;
    }
    std::printf("saved\n");
    return 0;
}
