/*
 * Runs one solvation calculation from the command line to the closing CPU-time line. The option
 * parser fills the two file names and the global solvent name and charge model; the keyword file
 * is then read, the solvent data set, the charges loaded, the surface built or restored, and the
 * energy computed. The stages pass little to each other directly: apart from the atom and tessera
 * counts, results travel in the global blocks, so their order matters. An ending that the input
 * forces is thrown as support::Stop after its message is printed.
 */
#include "zol/driver.h"

#include <charconv>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string_view>

#include "support/errors.h"
#include "support/format.h"
#include "support/text.h"
#include "zol/globals.h"
#include "zol/interfaces.h"
#include "zol/keywords.h"

#ifdef _WIN32
// Only the process times are needed: no min/max macros, none of the rarely used headers.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/resource.h>
#endif

namespace zol {

namespace {

constexpr std::size_t kOption = 40;
constexpr std::size_t kFile = 60;
constexpr std::size_t kName = 20;

// Decimal digits of v, zero-filled to width.
std::string digits(int v, std::size_t width) {
  // Sixteen characters hold any int. to_chars writes no terminating zero, so the string is built
  // from the range up to r.ptr. Negative values become 0, and a number longer than width is kept
  // whole: 7 at width 2 gives "07", 2019 gives "2019".
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, v < 0 ? 0 : v);
  std::string s(buf, r.ptr);
  if (s.size() < width) s.insert(0, width - s.size(), '0');
  return s;
}

// CPU seconds of the process, user plus system.
double cpu_seconds() {
#ifdef _WIN32
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
  auto ticks = [](const FILETIME& t) {
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return static_cast<double>(ticks(kernel) + ticks(user)) * 1e-7;  // 100 ns units
#else
  rusage u{};
  if (getrusage(RUSAGE_SELF, &u) != 0) return 0;
  auto sec = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
  };
  // Time is summed over all threads of the process, so a run with parallel blocks can report more
  // seconds than have passed on the clock.
  return sec(u.ru_utime) + sec(u.ru_stime);
#endif
}

// A file name as the report shows it: its first 60 characters, trailing blanks removed. The
// file itself is always opened by its whole name.
std::string field(std::string_view name) {
  return std::string(support::trim_right(support::pad(name, kFile)));
}

void usage() {
  support::print("( /1x,a)", {"The ZOL program should be called as "});
  support::print("( 1x,a)", {"zol.exe (zol.x) -m INFILE -q QTYPE [-s SOLVENT] "});
  support::print("(5x,a)", {"INFILE contains atomic coordinates and charges."});
  support::print("(5x,a)", {"QTYPE={cm5,esp} specifies the type of charges."});
  support::print("(5x,2a)",
                 {"SOLVENT={water,toluene}. If SOLVENT is not specified, hydration energy is "
                  "calculated."});
}

}  // namespace

std::int32_t itime() {
  const float hundredths = static_cast<float>(cpu_seconds()) * 100.0f;
  // Far beyond any real run, but the conversion must stay defined.
  if (!(hundredths < 2147483520.0f)) return std::numeric_limits<std::int32_t>::max();
  // The fraction is cut off, not rounded: 1.239 s gives 123.9 and then 123. Above 16777216
  // hundredths, about 46 hours, a float no longer holds every whole number, so the count grows in
  // coarser steps.
  return static_cast<std::int32_t>(hundredths);
}

void datex(std::string& date) {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
#ifdef _WIN32
  localtime_s(&t, &now);
#else
  localtime_r(&now, &t);
#endif
  // zol_main cuts this text by position: year at 0, month at 5, day at 8, time at 13. Changing the
  // layout or the three blanks means changing those offsets too.
  date = digits(t.tm_year + 1900, 4) + "-" + digits(t.tm_mon + 1, 2) + "-" + digits(t.tm_mday, 2) +
         "   " + digits(t.tm_hour, 2) + ":" + digits(t.tm_min, 2) + ":" + digits(t.tm_sec, 2);
  date = support::pad(date, 30);
}

void parg(int argc, char** argv, std::string& file, std::string& keyfile, std::string& name,
          std::string& qtype) {
  // Since the charge model has a default, it is blank further down only when -q came with a blank
  // or missing value.
  name = support::pad("water", kName);
  qtype = support::pad("XCM5", kName);
  file.clear();
  keyfile.clear();

  const int n = argc - 1;
  // Arguments are taken in pairs, so an unknown option is skipped together with the word after it,
  // and a repeated option keeps its last value.
  for (int k = 1; k <= n; k += 2) {
    const std::string option = support::pad(argv[k], kOption);
    const std::string_view value = k + 1 <= n ? std::string_view(argv[k + 1]) : std::string_view();
    if (option == support::pad("-m", kOption))
      file = support::trim_right(value);
    else if (option == support::pad("-s", kOption))
      name = support::pad(value, kName);
    else if (option == support::pad("-i", kOption))
      keyfile = support::trim_right(value);
    else if (option == support::pad("-q", kOption))
      qtype = support::pad(value, kName);
  }

  name = support::upper(name);
  support::print("(/1x,'Solvent ',a)", {support::trim_right(name)});
  if (support::blank(file))
    support::print("( 1x,'Solute file ',a)", {"not defined"});
  else {
    const std::string shown = field(file);
    support::print("( 1x,'Solute file ',a)", {shown});
  }
  if (support::blank(qtype))
    support::print("( 1x,'Type of atomic charges ',a)", {"should be defined e.g. -q cm5. "});
  if (support::blank(file) || support::blank(qtype)) {
    usage();
    throw support::Stop{};
  }

  qtype = support::upper(qtype);
  std::string_view model = support::trim_right(qtype);
  // Only the printed view loses its first letter; qtype keeps it for the caller. The default
  // therefore prints as CM5 while XCM5 is what solv later hands to zolcor.
  if (model == "ICM5" || model == "MCM5" || model == "XCM5") model.remove_prefix(1);
  support::print("( 1x,a,' atomic charges used')", {model});
  if (!support::blank(keyfile)) {
    const std::string shown = field(keyfile);
    support::print("(1X,2A)", {" Keywords defined in file ", shown});
  }
}

void zol_main(int argc, char** argv) {
  support::print("(/10x,a/10x,a)",
                 {"Program ZOL. Solvation free energies from surface screening charges.",
                  "Test version. August, 2019"});
  std::string date;
  datex(date);
  // "2019-08-05   14:07:09" becomes "05.08.2019", followed by " at 14:07".
  const std::string day = date.substr(8, 2) + "." + date.substr(5, 2) + "." + date.substr(0, 4);
  const std::string at = " at " + date.substr(13, 5);
  support::print("(/1X,2A)", {day, at});
  const std::int32_t start = itime();

  std::string file, keyfile;
  parg(argc, argv, file, keyfile, solvent.name, solvent.qtype);
  // Nothing is created, not even a missing keyword file, for a report nobody can read.
  support::check_output();
  // Keywords must be in place before slvprm and the later stages look them up. Without a keyword
  // file the string stays blank and every lookup fails, which leaves the defaults in force.
  if (!support::blank(keyfile)) read_keywords(keyfile);

  const std::string& path = file;
  std::error_code ec;
  // With an error code passed in, a path that cannot be examined counts as not found instead of
  // throwing.
  if (!std::filesystem::exists(path, ec)) {
    const std::string shown = field(path);
    support::print("(/1x,a,'  not found: STOP' )", {shown});
    throw support::Stop{};
  }
  slvprm(solvent.name);

  std::int32_t natom = 0, np = 0;
  read_charges(path, natom);
  // The surface and its files are the long part of a run: not for a lost standard output.
  support::check_output();
  // solv needs the np set here and the inverted matrix left in tempx; qsini throws when that store
  // is smaller than np x np.
  surface_stage(natom, np);
  solv(natom, np);

  print_cpu_time(itime() - start);
}

void print_cpu_time(std::int32_t hundredths) {
  const float seconds = static_cast<float>(hundredths) / 100.0f;
  support::print("(/1X,a,F7.2,a)", {"CPU time ", seconds, " sec"});
}

}  // namespace zol
