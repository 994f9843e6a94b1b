#pragma once
// A folder of this user alone, for what the database comparison keeps on this machine
// (the embedded engine's lock files when the shared lock folder belongs to another user,
// the colon-free names of database files). Another user who could create or change such a
// folder could read the locks or slip a different database file in, so a folder that is
// not this user's own is refused, never used.
#include <QString>

namespace tallora {

// Creates the folder (mode 0700, its parent must exist) or checks the one that is there:
// a real folder (not a link), owned by this user, not writable by group or others.
// Throws tallora::Exception with a message that names the folder and what is wrong.
void EnsurePrivateFolder(const QString& path);

} // namespace tallora
