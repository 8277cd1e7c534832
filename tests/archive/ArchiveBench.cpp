// Decoding benchmark (not a test): every compressed member of the test archives, extracted
// many times; prints MB/s of unpacked bytes. scripts/bench-archive.sh runs it beside unar.
//   archive_bench --list TESTDATA_DIR      members as "archive<TAB>index<TAB>size"
//   archive_bench TESTDATA_DIR ITERATIONS  the timing table
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/Archive.h"

namespace {

// ArchiveOf pairs this list with g_Archives by position, so the order here is also the order of
// loading.
const char* const kArchives[] = {
    "zxtune/test_v2.rar", "zxtune/test_v2solid5.rar", "zxtune/mm.rar",
    "sharpcompress/Rar2.rar", "rarfile/rar2-unix-owner.rar", "rarfile/rar202-comment-psw.rar",
    "junrar/BoatModernEnglish-regular-unpack20.rar", "junrar/rar20-password-compressed.rar",
};
const char* const kPassword = "password";

// The size is what a trial extraction returned, not what the header claims.
struct BenchMember {
  std::string archive;
  int index;
  std::string name;
  unsigned size;
};

// Holds the bytes that every MemoryFile here points into. CompressedMembers appends to it, so it
// should run once per process: ArchiveOf looks only at the first entries, one for each path.
std::vector<std::vector<unsigned char>> g_Archives;

// A file that cannot be opened still adds an empty entry, which keeps the positions aligned with
// kArchives.
std::vector<BenchMember> CompressedMembers(const std::string& dir) {
  std::vector<BenchMember> members;
  for (const char* path : kArchives) {
    std::ifstream in(dir + "/" + path, std::ios::binary);
    g_Archives.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::vector<unsigned char>& bytes = g_Archives.back();
    MemoryFile file = {bytes.data(), uint32_t(bytes.size()), 0};
    ArchiveEntryInfo* list = nullptr;
    ArchiveListFiles(&file, &list);
    int index = 0;
    // The index advances in the loop header, so skipped members count too: a stored member
    // followed by a compressed one gives the latter index 1.
    for (const ArchiveEntryInfo* e = list; e != nullptr; e = e->next, index++) {
      // Method 0x30 is stored data, which would time a copy instead of the decoder.
      if (e->method == 0x30 || e->unpackedSize == 0) continue;
      char* data = nullptr;
      unsigned size = 0;
      // Only members that extract once are kept. Their names are copied into strings because the
      // list is freed below.
      if (ArchiveExtractFile(&data, &size, e->name, &file, kPassword)) members.push_back({path, index, e->name, size});
      std::free(data);
    }
    ArchiveFreeFileList(list);
  }
  return members;
}

MemoryFile ArchiveOf(const std::string& path) {
  for (size_t i = 0; i < std::size(kArchives); i++) {
    if (path == kArchives[i]) return {g_Archives[i].data(), uint32_t(g_Archives[i].size()), 0};
  }
  return {nullptr, 0, 0};
}

}  // namespace

int main(int argc, char** argv) {
  // Both forms have three arguments, so --list must be tested before the first argument is taken
  // as a directory.
  if (argc == 3 && std::strcmp(argv[1], "--list") == 0) {
    for (const BenchMember& m : CompressedMembers(argv[2])) std::printf("%s\t%d\t%u\n", m.archive.c_str(), m.index, m.size);
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: archive_bench --list DIR | archive_bench DIR ITERATIONS\n");
    return 2;
  }
  // Text that is not a number gives 0, which the check below turns away.
  const int iterations = std::atoi(argv[2]);
  const std::vector<BenchMember> members = CompressedMembers(argv[1]);
  if (members.empty() || iterations <= 0) {
    std::fprintf(stderr, "archive_bench: no compressed members under %s\n", argv[1]);
    return 1;
  }
  using Clock = std::chrono::steady_clock;
  double totalBytes = 0, totalSeconds = 0;
  std::printf("%-46s %-22s %9s %9s\n", "archive", "member", "bytes", "MB/s");
  for (const BenchMember& m : members) {
    MemoryFile file = ArchiveOf(m.archive);
    const Clock::time_point start = Clock::now();
    // The timed span covers the search by name, the allocation and the free as well as the
    // decoding.
    for (int i = 0; i < iterations; i++) {
      char* data = nullptr;
      unsigned size = 0;
      if (!ArchiveExtractFile(&data, &size, m.name.c_str(), &file, kPassword)) return 1;
      std::free(data);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // The product is taken in double because it can pass 32 bits: 99072 bytes x 100000 iterations
    // is about 9.9e9.
    const double bytes = double(m.size) * iterations;
    totalBytes += bytes;
    totalSeconds += seconds;
    std::printf("%-46s %-22s %9u %9.1f\n", m.archive.c_str(), m.name.c_str(), m.size, bytes / seconds / 1e6);
  }
  // The total rate is all bytes over all seconds, not a mean of the rows: 10 MB in 1 s and 10 MB
  // in 4 s give 4 MB/s, not 6.25.
  std::printf("reader: %zu members x %d: %.1f MB in %.3f s = %.1f MB/s\n", members.size(), iterations,
              totalBytes / 1e6, totalSeconds, totalBytes / totalSeconds / 1e6);
  return 0;
}
