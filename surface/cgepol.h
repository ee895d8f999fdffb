// zol's surface entry: reads the surface options from the keyword string, prints the header,
// sets up the spheres and runs the steps for the chosen surface kind.
#pragma once

#include <cstdint>
#include <string>

namespace surf {

// The surface options of one build.
struct Settings {
  std::string kind = "ESURF";  // ESURF, ASURF or WSURF
  bool reduce = false;
  bool pvec = false;
  bool psph = false;
  std::int32_t ndiv = 3;
  double rslv = 1.4;
  double rmin = 0.5;
  double ofac = 0.8;
  double dvec = 1.0;
  bool prt = false;
  std::string sphfile;  // 80 characters
  std::string vecfile;  // 80 characters
};

void cgepol(std::int32_t& np, double& area, double& volume, std::int32_t natom, std::int32_t& ns);
// Reads the options (and stores the triangle tables); ends the run for NDIV above 5.
void gset(Settings& set);
// Prints the header of the build.
void gwrite(const Settings& set);

}  // namespace surf
