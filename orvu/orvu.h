// orvu's main routine and the routines it calls in its run order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvu {

void orvu_main(int argc, char** argv);

// Driver and command line.
// The command-line arguments as 80-character texts; entry 0 is the program name.
extern std::vector<std::string> arguments;
void set_arguments(int argc, char** argv);
void getparameters();
void findepsilon();
// A nonzero flag writes message to standard output, then standard error, and stops (status 0).
void check_error(std::int32_t flag, std::string_view message);
void clean_memory();

// Solvents and class parameters.
void solventclass(std::string& solvent, char& solvclass, float& eps, float& xi_solv);
std::string solvclassdecipher(char solvclass);
void install_class(char solvclass);
// Every lookup key with its solvent row (for checks of the table itself).
int solvent_rows();
int solvent_keys();

// Charges file.
void readcargef(const std::string& filename);

// Surface.
void gepol93();
void readcoor(std::int32_t& ns, bool& hidden);
void privec(std::int32_t np, float dvec);
void readvecf();
// Entries of every per-atom array: the natom atoms and every atom number a tessera carries in
// isa (ncent, set by readvecf).
std::size_t atom_entries(std::int32_t natom);

// Screening charges.
void cosmo_energy(const std::string& filename, std::int32_t natom, const float* x, const float* y,
                  const float* z, const float* cha, std::int32_t np, float* q, float& energy);
// Solves a x = b for the n x n row-major a; a is overwritten, b is left as passed. No copy of
// a is kept to put back: cosmo_energy never reads a afterwards, and a copy would cost np^2
// floats more at the largest surfaces.
void gauss(float* a, const float* b, float* x, std::int32_t n);
// The same with a chosen number of threads (0: one per CPU the process may use).
void gauss(float* a, const float* b, float* x, std::int32_t n, unsigned threads);

// Correction term.
void correction_term(std::int32_t natom, const float* area, const float* q, float& result);

}  // namespace orvu
