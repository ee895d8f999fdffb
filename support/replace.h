// Output files that replace their final name whole or not at all. A file is written under a
// temporary name in the same folder ("<name>.<pid>.<random>.tmp", created exclusively), flushed
// to disk, closed and only then renamed onto its final name. Whatever ends the writing early (a
// failed write, an exception, SIGINT, SIGTERM or SIGHUP) removes the temporary file and leaves
// the previous file of that name as it was; a link at the final name is replaced, not written
// through. An existing device or pipe at the final name is written in place.
#pragma once

#include <cstdio>
#include <string>

namespace support {

class NewFile {
 public:
  enum class Mode { text, binary };
  // Creates the temporary file; throws RunError(path, "cannot create file: ...").
  NewFile(const std::string& path, Mode mode);
  ~NewFile();  // removes the temporary file unless it was renamed into place
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  std::FILE* stream() const { return f_; }
  const std::string& name() const { return path_; }
  // Flushes the data to disk and closes the stream. On failure the temporary file goes and
  // RunError(name, "write failed: ...") is thrown.
  void finish();
  // finish(), then the rename onto the final name (RunError "cannot replace file: ...").
  void commit();
  // Closes without a check and removes the temporary file; a file already in place stays.
  void discard() noexcept;

  // Two files that tell one result: both new files stand afterwards, or both previous ones.
  friend void commit_pair(NewFile& first, NewFile& second);

 private:
  std::string path_;
  std::string temp_;  // empty: written in place
  std::FILE* f_ = nullptr;
  int slot_ = -1;  // its entry in the table the signal handler clears
};

void commit_pair(NewFile& first, NewFile& second);

}  // namespace support
