// archive-extract: the media archive reader from the command line.
//   archive-extract list ARCHIVE
//   archive-extract extract ARCHIVE NAME [OUTPUT_FILE|-] [-p PASSWORD]
//   archive-extract test ARCHIVE [-p PASSWORD]
// Exit code 0 on success, 1 when a member fails, 2 on a usage error.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/Archive.h"

namespace {

// The program reads the whole archive into memory, wraps the bytes in a MemoryFile and hands that
// to one command, whose result becomes the exit code. Listing walks a linked list of entries,
// extraction unpacks one member into an allocated buffer, and testing combines both by extracting
// each listed name. The MemoryFile only points into the byte vector, so main keeps both alive, and
// the vector unchanged, until the command returns.
bool LoadArchive(const char* path, std::vector<unsigned char>* bytes, MemoryFile* file) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "archive-extract: cannot read %s\n", path);
    return false;
  }
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // MemoryFile holds its size in 32 bits, so a larger file would be cut short by the conversion
  // below.
  if (bytes->size() > 0xFFFFFFFFu) {
    std::fprintf(stderr, "archive-extract: %s is larger than 4 GB\n", path);
    return false;
  }
  file->data = bytes->data();
  file->size = uint32_t(bytes->size());
  file->offset = 0;
  return true;
}

int List(MemoryFile* archive) {
  ArchiveEntryInfo* list = nullptr;
  const int count = ArchiveListFiles(archive, &list);
  std::printf("%10s %10s %-8s %3s %4s  %s\n", "packed", "unpacked", "crc32", "ver", "meth", "name");
  for (const ArchiveEntryInfo* e = list; e != nullptr; e = e->next) {
    std::printf("%10" PRIu32 " %10" PRIu32 " %08" PRIx32 " %3u 0x%02x  %s\n", e->packedSize, e->unpackedSize,
                e->crc32, unsigned(e->unpackVersion), unsigned(e->method), e->name);
  }
  std::printf("%d entries\n", count);
  // The entries and their names belong to the list, so it is released only after the last one is
  // printed.
  ArchiveFreeFileList(list);
  return 0;
}

int Extract(MemoryFile* archive, const char* name, const char* output, const char* password) {
  char* data = nullptr;
  unsigned size = 0;
  if (!ArchiveExtractFile(&data, &size, name, archive, password)) {
    std::fprintf(stderr, "archive-extract: %s: absent, unsupported or damaged\n", name);
    return 1;
  }
  FILE* out = std::strcmp(output, "-") == 0 ? stdout : std::fopen(output, "wb");
  // An empty member counts as written, because fwrite returns 0 and size is 0 as well.
  const bool written = out != nullptr && std::fwrite(data, 1, size, out) == size;
  if (out != nullptr && out != stdout) std::fclose(out);
  std::free(data);
  if (!written) {
    std::fprintf(stderr, "archive-extract: cannot write %s\n", output);
    return 1;
  }
  return 0;
}

// Extracts every listed member and reports each; folders pass as empty members.
int TestAll(MemoryFile* archive, const char* password) {
  ArchiveEntryInfo* list = nullptr;
  ArchiveListFiles(archive, &list);
  int good = 0, bad = 0;
  for (const ArchiveEntryInfo* e = list; e != nullptr; e = e->next) {
    char* data = nullptr;
    unsigned size = 0;
    const int ok = ArchiveExtractFile(&data, &size, e->name, archive, password);
    // The pointer starts as null for each member, so this is harmless when a failed extraction has
    // allocated nothing.
    std::free(data);
    std::printf("%-6s %s\n", ok ? "ok" : "FAILED", e->name);
    (ok ? good : bad)++;
  }
  ArchiveFreeFileList(list);
  std::printf("tested: %d ok, %d failed\n", good, bad);
  // At least one member must pass, so an archive that lists no entries gives exit code 1.
  return bad == 0 && good > 0 ? 0 : 1;
}

int Usage() {
  std::fprintf(stderr,
               "usage: archive-extract list ARCHIVE\n"
               "       archive-extract extract ARCHIVE NAME [OUTPUT_FILE|-] [-p PASSWORD]\n"
               "       archive-extract test ARCHIVE [-p PASSWORD]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<const char*> args;
  const char* password = nullptr;
  for (int i = 1; i < argc; i++) {
    // The option is taken out wherever it stands, so the argument counts below see only the
    // command and its operands. A -p with nothing after it is a usage error.
    if (std::strcmp(argv[i], "-p") == 0) {
      if (++i == argc) return Usage();
      password = argv[i];
    } else {
      args.push_back(argv[i]);
    }
  }
  if (args.size() < 2) return Usage();
  const std::string command = args[0];
  std::vector<unsigned char> bytes;
  MemoryFile archive;
  if (command == "list" && args.size() == 2) {
    return LoadArchive(args[1], &bytes, &archive) ? List(&archive) : 1;
  }
  if (command == "extract" && (args.size() == 3 || args.size() == 4)) {
    if (!LoadArchive(args[1], &bytes, &archive)) return 1;
    // Without an output name the member goes to standard output, as if "-" had been given.
    return Extract(&archive, args[2], args.size() == 4 ? args[3] : "-", password);
  }
  if (command == "test" && args.size() == 2) {
    return LoadArchive(args[1], &bytes, &archive) ? TestAll(&archive, password) : 1;
  }
  return Usage();
}
