// A complete temporary file renamed over its target so that a power cut leaves either the old
// file or the new one, never an empty or half-written one: the new file's bytes reach the disk
// before the rename (else the journal may commit the rename first, and the file comes back
// empty), and the folder's entry after it (else the rename itself may be lost).
#pragma once

#include <string>

// Flushes the file's bytes to the disk. False with errno set.
bool SyncFileBytes(const std::string& path);
// Flushes the folder's entries (the rename, a new name) to the disk. False with errno set.
bool SyncFolderOf(const std::string& path);
// Flushes `temporary`, renames it over `target` and flushes the folder. False with errno set
// when the file cannot be flushed or renamed (the temporary file is then still there); a folder
// that cannot be flushed (some file systems refuse) does not undo the rename.
bool ReplaceDurably(const std::string& temporary, const std::string& target);
// ReplaceDurably without the folder's flush, for a caller that puts many files in place in one
// folder and then flushes it once (SyncFolderOf): until then a power cut may undo the rename,
// leaving the old file or none, never a part of the new one.
bool ReplaceLeavingFolder(const std::string& temporary, const std::string& target);
