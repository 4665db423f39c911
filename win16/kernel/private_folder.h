// A folder only this process's user may enter, where locks live that no other local user
// can take, hold or fake.
#pragma once

#include <string>

namespace win16 {

// An open descriptor of the folder, or -1 when none could be found or made. In order:
// $XDG_RUNTIME_DIR when it is the user's own and private; a folder of the user's own in
// the temporary folder ($TMPDIR, else /tmp); one in the home folder when another user
// holds that name in the temporary folder first. A folder that another user owns, or
// that others may enter, is never used.
int OpenPrivateFolder();

// The folder at path when it is the user's own, private (no one else may enter it) and
// not a link; -1 otherwise.
int OpenIfPrivateFolder(const std::string& path);

// One spelling of a folder, also before it exists: "dir" and "./dir" are one folder.
std::string CanonicalFolder(const std::string& folder);

// A short name for the folder's canonical path (which may be longer than a name can be).
std::string FolderKey(const std::string& folder);
// The same for any text (a desktop's name).
std::string TextKey(const std::string& text);

// Takes an exclusive lock on the file name in the folder open as folderFd (made for the
// user alone when missing). nonBlocking: -1 at once, with *taken set, when another
// process holds it. Otherwise waits. The descriptor holds the lock until it is closed.
int LockFileIn(int folderFd, const std::string& name, bool nonBlocking, bool* taken);

}  // namespace win16
