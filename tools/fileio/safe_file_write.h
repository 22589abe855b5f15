// Writing a file whole or not at all, without harming what the name points at.
//
// WriteFileSafely(path, fill, error) hands fill a stream to write the whole content to (fill returns
// false when it could not). For a regular file, or a name that does not exist yet, the content goes to
// a new temporary file in the target's folder, is flushed to the disk and renamed over the target,
// which keeps its permission bits; a failure leaves the target as it was and no temporary behind. A
// symlink is followed and its target written. A device, a FIFO or a socket is written straight through,
// since renaming over it would replace it. On failure error holds the reason, e.g. "No space left on
// device", and the function returns false.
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
