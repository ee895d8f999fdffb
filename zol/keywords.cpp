#include "zol/keywords.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "support/errors.h"
#include "support/format.h"
#include "support/reader.h"
#include "support/text.h"
#include "zol/globals.h"

namespace zol {

namespace {

constexpr bool listed_once() {
  for (std::size_t i = 0; i < std::size(kKeywords); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (kKeywords[i].name == kKeywords[j].name) return false;
  return true;
}
static_assert(listed_once(), "a keyword listed twice: a lookup would not know its meaning");

constexpr std::size_t kLength = 800;  // the keyword string
constexpr std::size_t kLine = 100;    // one keyword line
constexpr std::size_t kLimit = 1000;  // trimmed lines up to this stop the run

// True when the key stands at position i (0-based) of keywrd after a blank or at the start.
bool candidate(std::string_view key, std::size_t i) {
  if (i + key.size() > keywrd.size()) return false;
  if (i > 0 && keywrd[i - 1] != ' ') return false;
  return keywrd.compare(i, key.size(), key) == 0;
}

// The character after a key at i, or kEnd when the key ends the string.
constexpr int kEnd = -1;
int after(std::string_view key, std::size_t i) {
  std::size_t j = i + key.size();
  return j < keywrd.size() ? static_cast<unsigned char>(keywrd[j]) : kEnd;
}

// Position (0-based) of the first "key=", or npos.
std::size_t find_value(std::string_view key) {
  if (key.empty()) return std::string::npos;
  for (std::size_t i = 0; i + key.size() <= keywrd.size(); ++i)
    if (candidate(key, i) && after(key, i) == '=') return i;
  return std::string::npos;
}

std::string where(std::string_view key) { return "keyword " + std::string(key); }

}  // namespace

void read_keywords(const std::string& path) {
  // A missing file is created empty, as a keyword list of its own; an existing file that cannot
  // be read is never truncated.
  support::refuse_directory(path, "cannot open file");
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    // Exclusive creation: a link in the name's place is never followed to create its target.
#ifdef _WIN32
    const int fd = ::_open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL, _S_IREAD | _S_IWRITE);
#else
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
#endif
    if (fd < 0 && errno != EEXIST)
      throw support::RunError(path, support::with_reason("cannot create file", errno));
#ifdef _WIN32
    if (fd >= 0) ::_close(fd);
#else
    if (fd >= 0) ::close(fd);
#endif
  }
  support::TextIn in(path);

  std::size_t p = 0;  // characters stored so far (the write position less one)
  std::string line;
  // A read error ends the list like the end of the file; what was stored stays.
  auto next = [&] {
    try {
      return support::read_line(in, kLine, line);
    } catch (const support::RunError&) {
      return false;
    }
  };
  while (next()) {
    if (zol::empty(line)) break;  // qualified: std::empty would match by ADL
    std::string_view t = support::trim_right(line);
    if (p + 1 + t.size() > kLimit) {
      support::print("(a)", {"Too many keywords: stop"});
      throw support::Stop{};
    }
    if (p < kLength) {
      std::size_t n = std::min(t.size(), kLength - p);
      keywrd.replace(p, n, t.substr(0, n));
      std::fill(keywrd.begin() + static_cast<std::ptrdiff_t>(p + n), keywrd.end(), ' ');
    }
    p += t.size();
  }
  keywrd = support::upper(keywrd);
  support::print("(/1x,'KEYWORDS: ',10(/1x,a) )", {support::trim_right(keywrd)});
}

bool findk(std::string_view key) {
  const std::string k = support::upper(key);
  if (k.empty()) return false;
  for (std::size_t i = 0; i + k.size() <= keywrd.size(); ++i) {
    if (!candidate(k, i)) continue;
    int c = after(k, i);
    if (c == kEnd || c == ' ') return true;
  }
  return false;
}

bool findi(std::string_view key, std::int32_t& value) {
  value = 0;
  std::size_t i = find_value(key);
  if (i == std::string::npos) return false;
  support::read_free(std::string_view(keywrd).substr(i + key.size() + 1), {value}, where(key));
  return true;
}

bool findr(std::string_view key, double& value) {
  value = 0;
  std::size_t i = find_value(key);
  if (i == std::string::npos) return false;
  support::read_free(std::string_view(keywrd).substr(i + key.size() + 1), {value}, where(key));
  return true;
}

bool findmr(std::string_view key, std::int32_t& count, std::span<double> values) {
  count = 0;
  std::size_t i = find_value(key);
  if (i == std::string::npos) return false;
  // The character after "=" stands for "(" and is not looked at.
  const std::size_t from = std::min(i + key.size() + 2, keywrd.size());
  const std::size_t close = keywrd.find(')', from);
  const std::size_t len = close == std::string::npos ? 0 : close - from;
  std::string field = support::pad(std::string_view(keywrd).substr(from, len), 80);

  const std::size_t k = len + 1;
  const std::size_t most = k / 2 + 1;
  std::size_t turned = 0;
  for (char& c : field) {
    if (turned == most) break;
    if (c == ',') {
      c = ' ';
      ++turned;
    }
  }
  count = static_cast<std::int32_t>(1 + turned);

  // Entries beyond the caller's room are read, so that a short list still fails, but kept
  // apart.
  const std::size_t n = static_cast<std::size_t>(count);
  std::vector<double> spare(n > values.size() ? n - values.size() : 0);
  std::vector<support::Target> targets;
  targets.reserve(n);
  for (std::size_t e = 0; e < n; ++e)
    targets.emplace_back(e < values.size() ? values[e] : spare[e - values.size()]);
  support::read_free(std::string_view(field).substr(0, std::min(k, field.size())), targets,
                     where(key));
  return true;
}

bool findc(std::string_view key, std::string& field) {
  std::string value;
  if (!find_text(key, value)) return false;
  field = support::pad(std::string_view(value).substr(0, std::min<std::size_t>(value.size(), 60)),
                       field.size());
  return true;
}

bool find_text(std::string_view key, std::string& value) {
  if (key.empty()) return false;
  std::size_t i = 0;
  while (i + key.size() <= keywrd.size()) {
    if (!candidate(key, i)) {
      ++i;
      continue;
    }
    int c = after(key, i);
    if (c == ' ') return false;
    if (c == '=') {
      std::size_t from = i + key.size() + 1;
      std::size_t end = keywrd.find(' ', from);
      if (end == std::string::npos) end = keywrd.size();
      value = keywrd.substr(from, end - from);
      return true;
    }
    i += key.size() + 1;
  }
  return false;
}

int longx(std::string_view s) {
  std::size_t n = support::trim_right(s).size();
  return n == 0 ? 1 : static_cast<int>(n);
}

bool empty(std::string_view line) {
  return (!line.empty() && line[0] == '#') || support::blank(line);
}

}  // namespace zol
