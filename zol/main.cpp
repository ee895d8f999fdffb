/*
 * Runs zol_main inside support::run_main, whose return value becomes the exit status.
 */
#include "support/errors.h"
#include "zol/interfaces.h"

int main(int argc, char** argv) {
  return support::run_main("zol", [&] { zol::zol_main(argc, argv); });
}
