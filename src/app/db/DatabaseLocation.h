#pragma once
// Where the text of the database field (or of --database) points: a database file on
// this machine, a database served by a Firebird server, or nothing usable.
//
// - A text that names an existing file (a link counts as the file it points to) is that
//   local file, whatever characters its path holds: a colon in it never makes it a
//   network address.
// - Otherwise a Firebird connection string, HOST:PATH or HOST/PORT:PATH (HOST a name, an
//   IPv4 address or an IPv6 address in brackets; PORT a number or a service name), goes
//   to that server as written. PATH is the server's path or alias of the database. On
//   Windows a drive path ("C:\x.fdb", "C:/x.fdb") is never one: it names a file on drive
//   C:, not a database on host "C".
// - Anything else (empty, a folder, a file that does not exist) names no database.
#include "app/platform/Platform.h"

#include <QString>

namespace tallora {

struct DatabaseLocation {
    enum class Kind { None, LocalFile, Server };
    Kind kind = Kind::None;
    // LocalFile: the file's absolute path; Server: the connection string as written.
    QString name;

    static DatabaseLocation Of(const QString& text);
    // True when the text has the form of a Firebird connection string and is not, under
    // the Windows style, a drive path.
    static bool IsConnectionString(const QString& text,
                                   platform::PathStyle style = platform::kNativePathStyle);
};

} // namespace tallora
