#include "zol/surface_file.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "support/cpus.h"
#include "support/errors.h"
#include "support/replace.h"
#include "zol/globals.h"

namespace zol {

namespace {

constexpr std::int32_t kRadii = 86;  // radii(1..86): rd and ra are not stored
constexpr bool kLittle = std::endian::native == std::endian::little;
// Blocks of the matrix record; large enough for streaming speed, small beside the matrix.
constexpr std::size_t kBlock = std::size_t{1} << 20;  // values

void put_i32(std::vector<unsigned char>& b, std::int32_t v) {
  auto u = static_cast<std::uint32_t>(v);
  for (int s = 0; s < 32; s += 8) b.push_back(static_cast<unsigned char>(u >> s));
}

void put_f64(std::vector<unsigned char>& b, double v) {
  auto u = std::bit_cast<std::uint64_t>(v);
  for (int s = 0; s < 64; s += 8) b.push_back(static_cast<unsigned char>(u >> s));
}

std::int32_t get_i32(const unsigned char* p) {
  std::uint32_t u = 0;
  for (int k = 3; k >= 0; --k) u = (u << 8) | p[k];
  return static_cast<std::int32_t>(u);
}

double get_f64(const unsigned char* p) {
  std::uint64_t u = 0;
  for (int k = 7; k >= 0; --k) u = (u << 8) | p[k];
  return std::bit_cast<double>(u);
}

[[maybe_unused]] void swap_f64(double* v, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) {
    unsigned char b[8];
    std::memcpy(b, v + k, 8);
    v[k] = get_f64(b);
  }
}

// The file replaces its name only once it is whole: a failed write leaves the previous one.
class Writer {
 public:
  explicit Writer(const std::string& path)
      : path_(path), file_(path, support::NewFile::Mode::binary), f_(file_.stream()) {}
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void bytes(const void* p, std::size_t n) {
    errno = 0;
    if (n && std::fwrite(p, 1, n, f_) != n)
      throw support::RunError(path_, support::with_reason("write failed", errno));
  }
  // A record's length field has 4 bytes; the largest record, the matrix, fits.
  void length(std::int64_t n) {
    if (n < 0 || n > INT32_MAX)
      throw support::RunError(
          path_, "record of " + std::to_string(n) + " bytes: too long for its length field");
    std::vector<unsigned char> b;
    put_i32(b, static_cast<std::int32_t>(n));
    bytes(b.data(), b.size());
  }
  void record(const std::vector<unsigned char>& payload) {
    length(static_cast<std::int64_t>(payload.size()));
    bytes(payload.data(), payload.size());
    length(static_cast<std::int64_t>(payload.size()));
  }
  void close() { file_.commit(); }

 private:
  std::string path_;
  support::NewFile file_;
  std::FILE* f_;
};

class Reader {
 public:
  explicit Reader(const std::string& path) : path_(path) {
    support::refuse_directory(path, "cannot open file");
    f_ = std::fopen(path.c_str(), "rb");
    if (!f_) throw support::RunError(path_, support::with_reason("cannot open file", errno));
  }
  ~Reader() { std::fclose(f_); }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  [[noreturn]] void fail(int rec, const std::string& what) {
    throw support::RunError(path_, "record " + std::to_string(rec) + ": " + what);
  }
  void bytes(int rec, void* p, std::size_t n) {
    errno = 0;
    if (n && std::fread(p, 1, n, f_) != n) {
      if (std::ferror(f_)) fail(rec, support::with_reason("read error", errno));
      fail(rec, "end of file");
    }
  }
  std::int32_t length(int rec) {
    unsigned char b[4];
    bytes(rec, b, 4);
    return get_i32(b);
  }
  // Leading length: exactly the payload that the counts give. A record of another length
  // means counts that do not belong to the data, read as a smaller or shifted surface.
  std::int32_t open_record(int rec, std::int64_t need) {
    std::int32_t n = length(rec);
    if (n < 0) fail(rec, "negative record length " + std::to_string(n));
    if (n != need)
      fail(rec,
           "record of " + std::to_string(n) + " bytes, its counts require " + std::to_string(need));
    return n;
  }
  // Checks the trailing length of a record whose payload has been read.
  void close_record(int rec, std::int32_t n) {
    std::int32_t t = length(rec);
    if (t != n)
      fail(rec, "leading length " + std::to_string(n) + " and trailing length " +
                    std::to_string(t) + " differ");
  }
  // Bytes left after the current position, or -1 when the stream cannot tell.
  std::int64_t remaining() {
    long here = std::ftell(f_);
    if (here < 0 || std::fseek(f_, 0, SEEK_END) != 0) return -1;
    long end = std::ftell(f_);
    if (std::fseek(f_, here, SEEK_SET) != 0) fail(8, support::with_reason("seek failed", errno));
    return end < here ? -1 : std::int64_t{end} - here;
  }
  // n values of a record into a, from the current position; leaves the stream after them.
  void values(int rec, double* a, std::size_t n) {
#ifndef _WIN32
    // Blocks read side by side: the copy out of the page cache and the first touch of a fresh
    // store of a large matrix take several times longer on one core.
    const off_t base = ftello(f_);
    if (base >= 0 && n >= 4 * kBlock) {
      const int fd = fileno(f_);
      const std::size_t blocks = (n + kBlock - 1) / kBlock;
      const std::size_t workers = std::min<std::size_t>(blocks, support::cpu_count());
      std::atomic<std::size_t> next{0};
      std::atomic<int> error{0};  // errno of a failed read, -1 for an early end of file
      auto work = [&] {
        for (std::size_t b; (b = next++) < blocks && !error;) {
          const std::size_t k = b * kBlock, m = std::min(kBlock, n - k);
          auto* p = reinterpret_cast<unsigned char*>(a + k);
          for (std::size_t done = 0; done < 8 * m;) {
            const ssize_t r =
                pread(fd, p + done, 8 * m - done, base + static_cast<off_t>(8 * k + done));
            if (r <= 0) {
              if (r < 0 && errno == EINTR) continue;
              error = r < 0 ? (errno ? errno : EIO) : -1;
              return;
            }
            done += static_cast<std::size_t>(r);
          }
          if constexpr (!kLittle) swap_f64(a + k, m);
        }
      };
      std::vector<std::thread> pool;
      for (std::size_t t = 1; t < workers; ++t) {
        try {
          pool.emplace_back(work);
        } catch (const std::system_error&) {
          break;  // fewer helpers; this thread reads what is left
        } catch (const std::bad_alloc&) {
          break;
        }
      }
      work();
      for (auto& t : pool) t.join();
      if (error > 0) fail(rec, support::with_reason("read error", error));
      if (error < 0) fail(rec, "end of file");
      if (fseeko(f_, base + static_cast<off_t>(8 * n), SEEK_SET) != 0)
        fail(rec, support::with_reason("seek failed", errno));
      return;
    }
#endif
    for (std::size_t k = 0; k < n; k += kBlock) {
      std::size_t m = std::min(kBlock, n - k);
      bytes(rec, a + k, 8 * m);
      if constexpr (!kLittle) swap_f64(a + k, m);
    }
  }
  std::vector<unsigned char> record(int rec, std::int64_t need) {
    std::int32_t n = open_record(rec, need);
    std::vector<unsigned char> b(static_cast<std::size_t>(need));
    bytes(rec, b.data(), b.size());
    close_record(rec, n);
    return b;
  }
  // Refuses a record of reals, k to an item (3 for centres), that holds a value not finite.
  void finite(int rec, const std::vector<unsigned char>& b, std::size_t k, const char* item,
              const char* value) {
    for (std::size_t j = 0; j < b.size() / 8; ++j)
      if (!std::isfinite(get_f64(b.data() + 8 * j)))
        fail(rec,
             std::string(item) + " " + std::to_string(j / k + 1) + ": " + value + " not finite");
  }

 private:
  std::string path_;
  std::FILE* f_ = nullptr;
};

static_assert(8 * std::int64_t{Z::mp} * Z::mp <= INT32_MAX);

}  // namespace

std::int64_t surface_file_size(std::int32_t n, std::int32_t p) {
  std::int64_t pp = p;
  return 776 + 24 * std::int64_t{n} + 36 * pp + 8 * pp * pp;
}

void write_surface(const std::string& path, std::int32_t natom, std::int32_t np, double area,
                   double volume) {
  const std::size_t nn = static_cast<std::size_t>(np) * static_cast<std::size_t>(np);
  if (tempx.a.size() < nn)
    throw support::RunError(path, "no surface matrix of " + std::to_string(np) + " tesserae");
  Writer w(path);
  std::vector<unsigned char> b;
  put_i32(b, natom);
  w.record(b);
  b.clear();
  for (std::int32_t i = 1; i <= natom; ++i) {
    put_f64(b, csfe.xe[i]);
    put_f64(b, csfe.ye[i]);
    put_f64(b, csfe.ze[i]);
  }
  w.record(b);
  b.clear();
  for (std::int32_t z = 1; z <= kRadii; ++z) put_f64(b, radii[z]);
  w.record(b);
  b.clear();
  put_i32(b, np);
  put_f64(b, area);
  put_f64(b, volume);
  w.record(b);
  b.clear();
  for (std::int32_t k = 1; k <= np; ++k) {
    put_f64(b, pun.xp[k]);
    put_f64(b, pun.yp[k]);
    put_f64(b, pun.zp[k]);
  }
  w.record(b);
  b.clear();
  for (std::int32_t k = 1; k <= np; ++k) put_i32(b, pun.iso[k]);
  w.record(b);
  b.clear();
  for (std::int32_t k = 1; k <= np; ++k) put_f64(b, pun.ap[k]);
  w.record(b);

  // The matrix goes out straight from the store, never through a copy of its size.
  const std::int64_t bytes = 8 * static_cast<std::int64_t>(nn);
  w.length(bytes);
  const double* a = tempx.a.data();
  if constexpr (kLittle) {
    for (std::size_t k = 0; k < nn; k += kBlock) w.bytes(a + k, 8 * std::min(kBlock, nn - k));
  } else {
    for (std::size_t k = 0; k < nn; k += kBlock) {
      b.clear();
      std::size_t m = std::min(kBlock, nn - k);
      for (std::size_t j = 0; j < m; ++j) put_f64(b, a[k + j]);
      w.bytes(b.data(), b.size());
    }
  }
  w.length(bytes);
  w.close();
}

void read_surface(const std::string& path, std::int32_t max_natom, std::int32_t& natom,
                  std::int32_t& np, double& area, double& volume) {
  Reader r(path);
  std::vector<unsigned char> b = r.record(1, 4);
  const std::int32_t n = get_i32(b.data());
  const std::int32_t n_cap = std::min<std::int32_t>(max_natom, Z::mc);
  if (n < 0 || n > n_cap)
    r.fail(1, "atom count " + std::to_string(n) + " outside 0.." + std::to_string(n_cap));

  const std::vector<unsigned char> centres = r.record(2, 24 * std::int64_t{n});
  r.finite(2, centres, 3, "atom", "centre");
  const std::vector<unsigned char> rad = r.record(3, 8 * kRadii);

  b = r.record(4, 20);
  const std::int32_t p = get_i32(b.data());
  if (p < 0 || p > Z::mp)
    r.fail(4, "tessera count " + std::to_string(p) + " outside 0.." + std::to_string(Z::mp));
  const double a_total = get_f64(b.data() + 4);
  const double v_total = get_f64(b.data() + 12);

  const std::int64_t pp = p;
  const std::vector<unsigned char> tes = r.record(5, 24 * pp);
  r.finite(5, tes, 3, "tessera", "centre");
  const std::vector<unsigned char> iso = r.record(6, 4 * pp);
  // Only a sphere beyond the table is refused; one of 0 or below is carried by no atom and so
  // enters no atom's sums, like an added sphere's.
  for (std::int32_t k = 0; k < p; ++k) {
    std::int32_t s = get_i32(iso.data() + 4 * k);
    if (s > Z::mc)
      r.fail(6, "tessera " + std::to_string(k + 1) + " on sphere " + std::to_string(s) +
                    " beyond the " + std::to_string(Z::mc) + " spheres");
  }
  const std::vector<unsigned char> ap = r.record(7, 8 * pp);
  r.finite(7, ap, 1, "tessera", "area");

  const std::size_t nn = static_cast<std::size_t>(p) * static_cast<std::size_t>(p);
  const std::int64_t mbytes = 8 * static_cast<std::int64_t>(nn);
  const std::int32_t len = r.open_record(8, mbytes);
  // A truncated file is told before a matrix store of its claimed size is taken.
  const std::int64_t left = r.remaining();
  if (left >= 0 && left < std::int64_t{len} + 4) r.fail(8, "end of file");
  try {
    // Only the run's own np*np entries: release the old store before taking the new one.
    MatrixStore().swap(tempx.a);
    tempx.a.resize(nn);
  } catch (const std::bad_alloc&) {
    throw support::RunError(path, "the surface matrix of " + std::to_string(p) + " tesserae (" +
                                      std::to_string(mbytes) + " bytes) does not fit in memory");
  }
  r.values(8, tempx.a.data(), nn);
  r.close_record(8, len);

  natom = n;
  for (std::int32_t i = 1; i <= n; ++i) {
    const unsigned char* q = centres.data() + 24 * (i - 1);
    csfe.xe[i] = get_f64(q);
    csfe.ye[i] = get_f64(q + 8);
    csfe.ze[i] = get_f64(q + 16);
  }
  for (std::int32_t z = 1; z <= kRadii; ++z) radii[z] = get_f64(rad.data() + 8 * (z - 1));
  np = p;
  area = a_total;
  volume = v_total;
  for (std::int32_t k = 1; k <= p; ++k) {
    const unsigned char* q = tes.data() + 24 * (k - 1);
    pun.xp[k] = get_f64(q);
    pun.yp[k] = get_f64(q + 8);
    pun.zp[k] = get_f64(q + 16);
    pun.iso[k] = get_i32(iso.data() + 4 * (k - 1));
    pun.ap[k] = get_f64(ap.data() + 8 * (k - 1));
    pun.ito[k] = 0;
    pun.isa[k] = 0;
  }
}

}  // namespace zol
