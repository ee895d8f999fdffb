#include "support/replace.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "support/errors.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace support {

namespace {

// The temporary names live in fixed storage: the signal handler may only read them and unlink.
constexpr int kSlots = 8;
constexpr std::size_t kNameMax = 4096;
char slot_name[kSlots][kNameMax];
std::atomic<int> slot_used[kSlots];
std::mutex slot_mutex;  // taking and giving back slots; never touched by the handler

std::atomic<int> holding{0};  // files are being renamed into place
std::atomic<int> pending{0};  // the signal that came meanwhile

extern "C" void on_signal(int sig) {
  if (holding.load()) {
    pending.store(sig);
    return;
  }
  for (int k = 0; k < kSlots; ++k)
    if (slot_used[k].load()) {
#ifdef _WIN32
      _unlink(slot_name[k]);
#else
      unlink(slot_name[k]);
#endif
    }
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

// Signals that end the process while a temporary file exists; one that the process was started
// with ignored (nohup) stays ignored. SIGXFSZ too, where the program has not ignored it itself.
void install_handlers() {
#ifdef _WIN32
  for (int sig : {SIGINT, SIGTERM, SIGBREAK}) {
    auto old = std::signal(sig, on_signal);
    if (old == SIG_IGN) std::signal(sig, SIG_IGN);
  }
#else
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXFSZ}) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
    struct sigaction act {};
    act.sa_handler = on_signal;
    sigemptyset(&act.sa_mask);
    sigaction(sig, &act, nullptr);
  }
#endif
}

int take_slot(const std::string& name) {
  if (name.size() >= kNameMax) return -1;
  std::lock_guard<std::mutex> lock(slot_mutex);
  static std::once_flag once;
  std::call_once(once, install_handlers);
  for (int k = 0; k < kSlots; ++k)
    if (!slot_used[k].load()) {
      std::memcpy(slot_name[k], name.c_str(), name.size() + 1);
      slot_used[k].store(1);
      return k;
    }
  return -1;  // no room: such a file is only not removed by a signal
}

void give_back(int& slot) {
  if (slot < 0) return;
  std::lock_guard<std::mutex> lock(slot_mutex);
  slot_used[slot].store(0);
  slot = -1;
}

// While files are renamed into place a signal waits, so that a pair is never left half done; the
// handler may run on any thread, so the wait is the handler's own.
class HoldSignals {
 public:
  HoldSignals() { holding.fetch_add(1); }
  ~HoldSignals() {
    if (holding.fetch_sub(1) != 1) return;  // another pair is still being renamed
    if (int sig = pending.exchange(0)) std::raise(sig);
  }
};

std::uint64_t mixed(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

int process_id() {
#ifdef _WIN32
  return _getpid();
#else
  return static_cast<int>(getpid());
#endif
}

// 0, or the errno-like reason the rename failed.
int rename_over(const std::string& from, const std::string& to) {
#ifdef _WIN32
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return 0;
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_DISK_FULL:
      return ENOSPC;
    default:
      return EIO;
  }
#else
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : (errno ? errno : EIO);
#endif
}

void remove_name(const std::string& name) {
  int e = errno;
#ifdef _WIN32
  _unlink(name.c_str());
#else
  unlink(name.c_str());
#endif
  errno = e;
}

// A second name for an existing file, so that it can be put back; false when there is none.
// How the first file of a pair keeps its previous version until the second is in place.
enum class Kept { none, linked, moved };

Kept keep_as(const std::string& name, const std::string& backup) {
#ifdef _WIN32
  if (CreateHardLinkA(backup.c_str(), name.c_str(), nullptr) != 0) return Kept::linked;
#else
  if (link(name.c_str(), backup.c_str()) == 0) return Kept::linked;
#endif
  // No hard links here (some file systems have none): the previous file steps aside instead.
  return rename_over(name, backup) == 0 ? Kept::moved : Kept::none;
}

}  // namespace

NewFile::NewFile(const std::string& path, Mode mode) : path_(path) {
  const bool text = mode == Mode::text;
  bool in_place = false;
#ifdef _WIN32
  const DWORD attr = GetFileAttributesA(path.c_str());
  if (attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY))
    throw RunError(path_, with_reason("cannot create file", EISDIR));
#else
  struct stat st {};
  const bool exists = lstat(path.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode))
    throw RunError(path_, with_reason("cannot create file", EISDIR));
  // A device or a pipe is no file to replace: it is written as it stands.
  in_place = exists && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode);
#endif
  if (in_place) {
    errno = 0;
    f_ = std::fopen(path.c_str(), text ? "w" : "wb");
    if (!f_) throw RunError(path_, with_reason("cannot create file", errno));
    return;
  }

  static std::atomic<std::uint64_t> counter{0};
  const auto now = static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
  const int pid = process_id();
  int e = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::uint64_t r = mixed(now ^ mixed(static_cast<std::uint64_t>(pid) + (counter++ << 32)));
    char suffix[7];
    for (char& c : suffix) {
      c = "abcdefghijklmnopqrstuvwxyz0123456789"[r % 36];
      r /= 36;
    }
    suffix[6] = '\0';
    std::string temp = path + "." + std::to_string(pid) + "." + suffix + ".tmp";
    // Registered before it exists: a signal between creation and registration cannot leave it.
    slot_ = take_slot(temp);
    errno = 0;
#ifdef _WIN32
    const int fd =
        _open(temp.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | (text ? _O_TEXT : _O_BINARY),
              _S_IREAD | _S_IWRITE);
#else
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
#endif
    if (fd < 0) {
      e = errno ? errno : EIO;
      give_back(slot_);
      if (e == EEXIST) continue;
      break;
    }
#ifdef _WIN32
    f_ = _fdopen(fd, text ? "w" : "wb");
#else
    // The replacement keeps the permissions of the file it replaces.
    if (exists && S_ISREG(st.st_mode)) fchmod(fd, st.st_mode & 07777);
    f_ = fdopen(fd, text ? "w" : "wb");
#endif
    if (!f_) {
      e = errno ? errno : ENOMEM;
#ifdef _WIN32
      _close(fd);
#else
      close(fd);
#endif
      remove_name(temp);
      give_back(slot_);
      break;
    }
    temp_ = std::move(temp);
    return;
  }
  throw RunError(path_, with_reason("cannot create file", e));
}

NewFile::~NewFile() { discard(); }

void NewFile::finish() {
  if (!f_) return;
  std::FILE* f = f_;
  f_ = nullptr;
  errno = 0;
  bool bad = std::fflush(f) != 0 || std::ferror(f);
  int e = bad ? errno : 0;
  if (!bad && !temp_.empty()) {
#ifdef _WIN32
    const bool synced = _commit(_fileno(f)) == 0;
#else
    const bool synced = fsync(fileno(f)) == 0;
#endif
    if (!synced) {
      bad = true;
      e = errno;
    }
  }
  if (std::fclose(f) != 0 && !bad) {
    bad = true;
    e = errno;
  }
  if (bad) {
    discard();
    throw RunError(path_, with_reason("write failed", e));
  }
}

void NewFile::commit() {
  finish();
  if (temp_.empty()) return;
  if (int e = rename_over(temp_, path_)) {
    discard();
    throw RunError(path_, with_reason("cannot replace file", e));
  }
  temp_.clear();
  give_back(slot_);
}

void NewFile::discard() noexcept {
  if (f_) std::fclose(f_);
  f_ = nullptr;
  if (!temp_.empty()) {
    remove_name(temp_);
    temp_.clear();
  }
  give_back(slot_);
}

void commit_pair(NewFile& first, NewFile& second) {
  try {
    first.finish();
    second.finish();
  } catch (...) {
    first.discard();
    second.discard();
    throw;
  }
  HoldSignals hold;
  if (first.temp_.empty() || second.temp_.empty()) {
    // A device in the pair: nothing to undo there.
    try {
      first.commit();
    } catch (...) {
      second.discard();
      throw;
    }
    second.commit();
    return;
  }
  // The first file's previous version keeps a second name until the second rename is done.
  const std::string backup = first.temp_ + ".old";
  const Kept kept = keep_as(first.path_, backup);
  try {
    first.commit();
  } catch (...) {
    if (kept == Kept::linked) remove_name(backup);
    if (kept == Kept::moved) rename_over(backup, first.path_);
    second.discard();
    throw;
  }
  if (int e = rename_over(second.temp_, second.path_)) {
    if (kept == Kept::none || rename_over(backup, first.path_) != 0) remove_name(first.path_);
    second.discard();
    throw RunError(second.path_, with_reason("cannot replace file", e));
  }
  if (kept != Kept::none) remove_name(backup);
  second.temp_.clear();
  give_back(second.slot_);
}

}  // namespace support
