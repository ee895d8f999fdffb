// orvu's main routine and the routines it calls in its run order.
#pragma once

namespace orvu {

void orvu_main(int argc, char** argv);

}  // namespace orvu
