// Prints the time per record of the usual writes and reads of the text layer.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/machine.h"
#include "support/format.h"
#include "support/reader.h"

namespace {

using bench::seconds_since;

}  // namespace

// Times three passes over one temporary file: writing n mixed records, reading them back in free
// format, then reading a second file of fixed-width values with the bulk reader. The second file
// replaces the first under the same name, so the order of the blocks matters.
int main(int argc, char** argv) {
  const int n = argc > 1 ? std::stoi(argv[1]) : 200000;
  const std::string path = "text_bench.tmp";
  auto t0 = std::chrono::steady_clock::now();
  {
    support::TextOut out(path);
    for (int k = 1; k <= n; ++k) {
      double x = (k % 10000) * 0.001234567, y = -(k % 10000) * 0.0007654321, z = 1.0 / k;
      support::write(out, "(i8,4F12.4)", {k, x, y, z, x * y});
    }
    // Closing inside the timed span charges the final flush to the write figure.
    out.close();
  }
  double tw = seconds_since(t0);

  t0 = std::chrono::steady_clock::now();
  double sum = 0;
  {
    support::TextIn in(path);
    std::int32_t i = 0;
    double a = 0, b = 0, c = 0, d = 0;
    for (int k = 0; k < n; ++k) {
      support::read_free(in, {i, a, b, c, d});
      // Summing uses every value read, and the printed checksum keeps that work observable.
      sum += a + b + c + d;
    }
  }
  double tr = seconds_since(t0);

  {
    support::TextOut out(path);
    std::vector<support::Item> row(10, support::Item(-0.1234f));
    // Ten values go on each row, so n is rounded down: n = 25 writes 2 rows, and 20 values are
    // read back.
    for (int k = 0; k < n / 10; ++k) support::write(out, "(10F8.4)", row);
    out.close();
  }
  t0 = std::chrono::steady_clock::now();
  {
    support::TextIn in(path);
    std::vector<float> q(static_cast<std::size_t>(n / 10 * 10));
    support::read_10f84(in, q.data(), static_cast<int>(q.size()));
    for (float v : q) sum += v;
  }
  double tf = seconds_since(t0);
  std::remove(path.c_str());

  std::printf("records %d\n", n);
  std::printf("write (i8,4F12.4): %.1f ns/record\n", 1e9 * tw / n);
  std::printf("read_free 5 values: %.1f ns/record\n", 1e9 * tr / n);
  std::printf("read_10f84: %.1f ns/value\n", 1e9 * tf / (n / 10 * 10));
  std::printf("checksum %.6g\n", sum);
  return 0;
}
