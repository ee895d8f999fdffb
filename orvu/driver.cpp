/*
 * Runs one solvation calculation from command line to printed total and owns the global records
 * the other routines share. orvu_main parses the arguments, reads the charges, builds the surface,
 * solves for the screening charges and adds the correction term. These steps pass data largely
 * through lxlylz, parametry, chargegeoms and gepol, so their order matters. Errors found by
 * check_error are reported and then thrown as support::Stop, which unwinds the run.
 */
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>

#include "orvu/alloc.h"
#include "orvu/data.h"
#include "orvu/orvu.h"
#include "support/errors.h"
#include "support/format.h"
#include "support/reader.h"
#include "support/text.h"
#include "surface/config.h"
#include "surface/tables.h"

namespace orvu {

Lxlylz lxlylz;
Parametry parametry;
Chargegeoms chargegeoms;
Gepol gepol;
std::vector<std::string> arguments;

// A default-constructed lxlylz has no symbols or radii, so init_elements has to run again before
// the next calculation; orvu_main does this first.
void reset_globals() {
  clean_memory();
  lxlylz = Lxlylz{};
  parametry = Parametry{};
  chargegeoms = Chargegeoms{};
  gepol = Gepol{};
  arguments.clear();
  surf::csfe<surf::OrvuConfig> = {};
  surf::pun<surf::OrvuConfig> = {};
  surf::poli<surf::OrvuConfig> = {};
  surf::penta<surf::OrvuConfig> = {};
  alloc_fail_countdown = 0;
}

namespace {

// std::clock counts the whole process, so with a threaded solve the CPU time printed can exceed
// the elapsed time.
float cpu_seconds() {
  return static_cast<float>(static_cast<double>(std::clock()) / CLOCKS_PER_SEC);
}

// Arguments after the program name; -1 when none are stored, which keeps the option loops from
// running.
int count() { return static_cast<int>(arguments.size()) - 1; }

}  // namespace

void set_arguments(int argc, char** argv) {
  arguments.clear();
  for (int i = 0; i < argc; ++i) arguments.push_back(support::pad(argv[i], kText));
}

// Because it throws, it must not be called inside a pool thread: an exception leaving a
// std::thread function ends the process.
void check_error(std::int32_t flag, std::string_view message) {
  if (flag == 0) return;
  support::write_free(support::TextOut::out(), {message});
  support::TextOut::out().flush();
  support::write_free(support::TextOut::err(), {message});
  throw support::Stop{};
}

void getparameters() {
  const int n = count();
  check_error(n < 1 ? 1 : 0, "Usage: ORVU.exe file.charges -solvent solvent_name");
  parametry.solvclass = '0';
  for (int i = 2; i <= n; ++i) {
    // The search starts at 2 so that a charges file whose path contains the switch text does not
    // change the unit.
    const std::string& a = arguments[i];
    if (a.find("atomic_units") != std::string::npos || a.find("atomic-units") != std::string::npos)
      lxlylz.unitcoord = 0.52917701f;
  }
  // Stopping at n - 1 guarantees a value after the option. With -solvent given twice the later one
  // wins, as solventclass overwrites the earlier result.
  for (int i = 1; i <= n - 1; ++i) {
    if (support::upper(arguments[i]) == support::pad("-SOLVENT", kText)) {
      parametry.solvent = support::lower(arguments[i + 1]);
      solventclass(parametry.solvent, parametry.solvclass, parametry.eps, parametry.xi_solv);
    }
  }
  // '0' still here means no -solvent with a value was seen, since solventclass stops the run on an
  // unknown name.
  if (parametry.solvclass == '0') {
    parametry.solvent = support::pad("water", kText);
    solventclass(parametry.solvent, parametry.solvclass, parametry.eps, parametry.xi_solv);
  }
  // Sets xprefac, so it has to precede findepsilon, or a -XPREFAC value would be lost.
  install_class(parametry.solvclass);
}

void findepsilon() {
  const int n = count();
  for (int i = 1; i <= n - 1; ++i) {
    const std::string opt = support::upper(arguments[i]);
    if (opt == support::pad("-EPSILON", kText) || opt == support::pad("-EPS", kText)) {
      support::read_free(arguments[i + 1], {parametry.eps}, "-EPSILON value");
      support::write_free(support::TextOut::out(), {" Dielectric constant eps=", parametry.eps,
                                                    " is read from the command line"});
    } else if (opt == support::pad("-XPREFAC", kText)) {
      support::read_free(arguments[i + 1], {parametry.xprefac}, "-XPREFAC value");
      support::write_free(support::TextOut::out(),
                          {" xPrefac =", parametry.xprefac, " is read from the command line"});
    }
  }
}

// Frees the arrays but leaves counts such as gepol.np and natom as they were, so those counts must
// not be used as array bounds afterwards.
void clean_memory() {
  release(gepol.xp);
  release(gepol.yp);
  release(gepol.zp);
  release(gepol.ap);
  release(gepol.xvec);
  release(gepol.yvec);
  release(gepol.zvec);
  release(chargegeoms.atomicnumber);
  release(chargegeoms.x);
  release(chargegeoms.y);
  release(chargegeoms.z);
  release(chargegeoms.cha);
  release(gepol.isa);
  release(gepol.area);
  release(gepol.volume);
}

void orvu_main(int argc, char** argv) {
  init_elements();
  set_arguments(argc, argv);
  support::print("(10x,'Program ORVU.',' Screening-model solvation energies')");
  support::print("(10x,'March, 2021'//)");
  const float t0 = cpu_seconds();

  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  auto two = [](int v) { return support::write_field(2, "(I2)", {std::int32_t{v % 100}}); };
  std::string dd = two(tm.tm_mday), mm = two(tm.tm_mon + 1), hh = two(tm.tm_hour),
              mi = two(tm.tm_min);
  // I2 pads with a blank: day 7 comes out as " 7" and becomes "07".
  for (std::string* s : {&dd, &mm, &hh, &mi})
    if ((*s)[0] == ' ') (*s)[0] = '0';
  const std::string yyyy = support::write_field(4, "(I4)", {std::int32_t{tm.tm_year + 1900}});
  support::print("(' Job started ',1x,a2,'.',a2,'.',a4,' at ',a2,':',a2)", {dd, mm, yyyy, hh, mi});

  getparameters();
  // The whole argument: its 80-character text would name another file when the path is longer.
  const std::string filename = argv[1];
  readcargef(filename);
  // The surface and the elimination are the long part of a run: not for a lost standard output.
  support::check_output();
  gepol93();
  readvecf();

  std::vector<float> q;
  // gepol.np is known only once the surface is built, so q is sized here.
  check_error(allocate(q, static_cast<std::size_t>(gepol.np)) ? 0 : 1,
              " Array of surface charges q could not be allocated");
  float ecosmo = 0;
  support::check_output();
  cosmo_energy(filename, chargegeoms.natom, chargegeoms.x.data(), chargegeoms.y.data(),
               chargegeoms.z.data(), chargegeoms.cha.data(), gepol.np, q.data(), ecosmo);
  support::print("(' COSMO electrostatic energy =',F14.3,' kcal/mol')", {ecosmo});
  float ecorr = 0;
  // Takes q after the solve, including the uniform charges cosmo_energy may have put there.
  correction_term(chargegeoms.natom, gepol.area.data(), q.data(), ecorr);
  support::print("(' Correction term =',F14.3,' kcal/mol')", {ecorr});
  const float total = ecosmo + ecorr;
  support::print("(' Total solvation free energy =',F14.3,' kcal/mol')", {total});
  support::print("(//' The program is based on the following publications:')");
  support::print("(' Conductor-like screening model for the electrostatic solvation energy')");
  support::print("(' GEPOL93 algorithm for the van der Waals cavity surface')");
  support::print("(' Class-dependent empirical correction from atomic charges and areas')");
  const float t1 = cpu_seconds();
  support::print("(/' CPU time = ',f6.3,' seconds.')", {t1 - t0});
  release(q);
  clean_memory();
}

}  // namespace orvu
