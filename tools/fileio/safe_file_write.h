// Writing a file whole or not at all, without harming what the name points at.
//
// WriteFileSafely(path, fill, error) hands fill a stream to write the whole content to (fill returns
// false when it could not). For a regular file, or a name that does not exist yet, the content goes to
// a new temporary file in the target's folder, readable only by its owner until it is complete, is
// flushed to the disk and renamed over the target, which keeps its permission bits; a failure leaves the
// target as it was and no temporary behind. A file the user may not write is refused ("Permission
// denied"), as cp refuses it. A hard-linked file is rewritten in place so that its other names see the
// change: the space for the new content is reserved first, so a full disk refuses the write with the old
// content whole, and SIGINT, SIGTERM and SIGHUP wait until the rewrite has finished. A symlink is followed
// and its target written. A device or a FIFO is written straight through, since renaming over it would
// replace it; a socket is refused. On failure error holds the reason, e.g. "No space left on device",
// and the function returns false.
//   std::string error;
//   if (!WriteFileSafely(path, text, error)) report(path + ": " + error);
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

using clFileFiller = std::function<bool(std::FILE* out)>;

bool WriteFileSafely(const std::string& path, const clFileFiller& fill, std::string& error);
bool WriteFileSafely(const std::string& path, std::string_view content, std::string& error);

// For a signal handler that is about to end the process: removes the temporary file of the write in
// progress, if there is one, and tells whether a write was in progress. Async-signal-safe.
bool AbandonFileWrite();
