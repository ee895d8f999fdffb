/*
 * Hands orvu_main to run_main, whose result becomes the exit status.
 */
#include "orvu/orvu.h"
#include "support/errors.h"

int main(int argc, char** argv) {
  return support::run_main("orvu", [&] { orvu::orvu_main(argc, argv); });
}
