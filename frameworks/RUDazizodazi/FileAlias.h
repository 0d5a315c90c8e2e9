// File alias records: data that names a file by its absolute path and its
// identity (device and inode), so that a record of a file moved within its
// volume still finds it; a record of a file that is gone resolves to none.
#pragma once

#include <QByteArray>
#include <QUrl>

// An empty array for a URL that is not a local file.
QByteArray aliasDataWithFileURL(const QUrl& url);
// The file the record names, or an empty URL when it is gone or the data is
// no alias record.
QUrl fileURLByResolvingAliasData(const QByteArray& data);
