// How many CPUs this process may run on: the threads of the program's own routines follow it.
#pragma once

namespace support {

// The CPUs in the process's affinity mask (taskset, a batch scheduler's CPU set), at least 1.
// Where the mask cannot be read, the machine's count.
unsigned cpu_count();

}  // namespace support
