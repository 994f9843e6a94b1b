#pragma once
// A name without a colon for a local database file whose path has one.
//
// Firebird reads everything before the first colon of a database name as a server
// ("/srv/loja 10:00/vendas.fdb" becomes host "/srv/loja 10"; "/4444:/vendas.fdb" the
// server at port 4444 of this machine), and it resolves symbolic links before it decides,
// so neither quoting nor a symbolic link keeps such a file local. A hard link does: it is
// the same file under another name, and the engine's exclusive lock, which goes by the
// file's identity, still keeps out every other process. The link lives in a private
// folder of this user and is removed with this object; links left by processes that no
// longer run (killed, crashed) are removed when the folder is next used.
#include <QString>

namespace tallora {

class ColonFreeName {
public:
    ColonFreeName() = default;
    ~ColonFreeName();
    ColonFreeName(const ColonFreeName&) = delete;
    ColonFreeName& operator=(const ColonFreeName&) = delete;

    // The name to give Firebird for the file at the absolute path: the path itself when
    // it has no colon, else a hard link made now. Throws tallora::Exception when no link
    // can be made (the private folder lies on another file system than the file).
    QString For(const QString& path);
    // Removes the link made by For, if any.
    void Release();

private:
    QString link_;
};

} // namespace tallora
