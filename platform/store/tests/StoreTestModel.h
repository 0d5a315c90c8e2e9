// A small model for the store's tests: shelves holding books.
#pragma once

#include "platform/store/ObjectModel.h"

#include <memory>

// Each call builds a separate model, so reopening a file compares its schema with an equal
// description, not with the same object.
inline std::shared_ptr<const platform::ObjectModel> bookModel(int version = 1)
{
    using namespace platform;
    auto model = std::make_shared<ObjectModel>(version);
    EntityDescription shelf(QStringLiteral("Shelf"));
    shelf.addAttribute({ QStringLiteral("name") })
        .addAttribute({ QStringLiteral("owner"), AttributeType::String, true });
    // The two relationships name each other as inverses, so renaming "books" or "shelf" means
    // changing both declarations.
    shelf.addRelationship({ QStringLiteral("books"), QStringLiteral("Book"), true, QStringLiteral("shelf") });
    EntityDescription book(QStringLiteral("Book"));
    book.addAttribute({ QStringLiteral("title"), AttributeType::String, true })
        .addAttribute({ QStringLiteral("tags") })
        .addAttribute({ QStringLiteral("pages"), AttributeType::Integer });
    book.addRelationship(
        { QStringLiteral("shelf"), QStringLiteral("Shelf"), false, QStringLiteral("books"), true });
    model->addEntity(shelf);
    model->addEntity(book);
    // A test in OutsideFile drops "Book_index_0" by name and fails if no such index exists, so
    // Book must keep its indexes.
    model->addIndex({ QStringLiteral("Book"), { QStringLiteral("title") } });
    model->addIndex({ QStringLiteral("Book"), { QStringLiteral("shelf") } });
    return model;
}
