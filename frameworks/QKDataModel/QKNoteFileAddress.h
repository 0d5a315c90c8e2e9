// The address a file note keeps: a copied file is "x-varimelfile://" and its
// name percent-escaped in UTF-8; a linked file is a file address of its path.
#pragma once

#include <QString>

class QKNoteFileAddress {
public:
    static QString URLForFilename(const QString& path, bool linked);
    // The file name an address names: a file address's path, or a copied
    // file's name. A copied file's name never leaves its folder: one that
    // holds "/" or is "." or ".." reads as none, as does any other address.
    static QString filenameFromURL(const QString& url);
    static bool isCopiedFileURL(const QString& url);
};
