#pragma once
// Replacing a file in one step. The new content goes into a temporary file beside the
// target, is flushed to the disk, takes the old file's permission bits and is renamed over
// the target; then the folder is flushed, so that the rename survives a power cut too. At
// every moment the target holds either its old bytes or the whole new ones, and a failure
// leaves no temporary file behind.
//
// Every caller says what a target that is a symbolic link stands for: there is no default,
// since either choice is wrong somewhere. Links::Follow replaces the file it leads to and the
// link stays a link: the database and the settings file a user keeps elsewhere on purpose
// (the one file the workstations share), a file the user chose. Links::Replace is for a file
// the program names itself: a link found at its name gives way to the file, and whatever it
// led to (the database, the settings) is not touched. A target that
// exists must be a regular file that may be written: one its user may not write, or one with
// no write permission bit at all (a file marked read-only, refused for the superuser as
// well), is left alone.
//
// Failures come back as an errno value in the generic category: EACCES for a read-only file
// (or a folder that refuses the temporary file), EISDIR for a folder, EINVAL for another
// kind of entry, ENOENT for a missing folder, and what the system reported for the writes,
// the flush and the rename otherwise. An exception thrown by a fill callback passes through
// once the temporary file has been removed.
//
// A writer that is killed, or whose machine stops, cannot remove its temporary file: a
// hidden ".<name>.tmp<pid>-<n>" beside the target, as large as what it had written. While
// it works the writer holds an exclusive lock on that file (flock: it belongs to the open
// file and vanishes with the process), so a temporary file whose lock is free is one
// nobody will finish. Every replacement first removes those of its own target; a program
// removes those of its folders at start-up. Where the file system cannot lock, nothing is
// removed.
#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

namespace vordan::text {

// What a target that is a symbolic link stands for.
enum class Links {
  Follow,   // the file it leads to, replaced; the link stays
  Replace,  // nothing but itself: the new file takes the link's place
};

// The target with exactly `bytes` as its content.
[[nodiscard]] std::error_code replaceFile(const std::filesystem::path& target,
                                          std::string_view bytes, Links links);

// Produces the new content at `temporary`: the file exists, empty, and may be written by any
// means (a copy over it included). A returned error stops the replacement.
using FillTemporary = std::function<std::error_code(const std::filesystem::path& temporary)>;

// The target with the content `fill` writes into the temporary file.
[[nodiscard]] std::error_code replaceFileWith(const std::filesystem::path& target,
                                              const FillTemporary& fill,
                                              Links links);

// The last step alone, for a caller that wrote its own file in the target's folder (the
// same file system): that file is flushed, given the target's permission bits and renamed
// over the target, and the folder flushed. The caller's file is its own: when the
// replacement fails it stays where it was, for the caller to remove or keep.
[[nodiscard]] std::error_code renameIntoPlace(const std::filesystem::path& written,
                                              const std::filesystem::path& target,
                                              Links links);

// Removes the temporary files of replacements of `target` that no writer holds any more
// (each replacement does this first).
void removeAbandonedTemporaries(const std::filesystem::path& target);
// The same for every target in `folder`. Failures are ignored: what cannot be removed now
// is tried again the next time.
void removeAbandonedTemporariesIn(const std::filesystem::path& folder);

// The path a chain of symbolic links ends at (the path itself when it is no link), also
// when that end does not exist yet: where a caller that names its own file puts it.
std::filesystem::path linkTarget(const std::filesystem::path& path);

}  // namespace vordan::text
