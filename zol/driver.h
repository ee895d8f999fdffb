// The top of zol: the command line, the clock and the date.
#pragma once

#include <cstdint>
#include <string>

namespace zol {

// Reads the options -m, -s, -i, -q: the two file names whole, trailing blanks removed (the
// lines printed show their first 60 characters), the solvent name and the charge model into
// fields of 20 characters. Prints the command-line lines and stops the run with the usage text
// when no charges file or charge model is named.
void parg(int argc, char** argv, std::string& file, std::string& keyfile, std::string& name,
          std::string& qtype);
// The local date and time as "YYYY-MM-DD   HH:MM:SS" and nine blanks (30 characters).
void datex(std::string& date);
// CPU time of the process so far, in hundredths of a second.
std::int32_t itime();
// The closing line for a run that took the given hundredths of a second.
void print_cpu_time(std::int32_t hundredths);

}  // namespace zol
