// archive-pack: packs files of a folder into a RAR 2.0 archive of stored members, with a
// folder entry before the first member of each folder. The build makes the executable's
// "MediaData" archives with it.
//   archive-pack [--end-block] OUTPUT BASE_DIR RELATIVE_NAME...
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "tools/RarWriter.h"

namespace {

constexpr uint64_t kMaxMemberSize = 0xFFFFFFFFu;
constexpr size_t kMaxNameSize = 0xFFFF - 32;  // the header size, 32 + the name, is 16 bits

bool ReadWholeFile(const std::string& path, ByteBuffer* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool NameIsSafe(const std::string& name) {
  if (name.empty() || name.size() > kMaxNameSize || name[0] == '/' || name.back() == '/') return false;
  return name != ".." && name.find("../") != 0 && name.find("/../") == std::string::npos &&
         (name.size() < 3 || name.compare(name.size() - 3, 3, "/..") != 0);
}

// Folder entries for every level above name not written yet.
void WriteFolders(ByteBuffer& out, const std::string& name, std::set<std::string>* written) {
  for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
    const std::string folder = RarStoredName(name.substr(0, slash));
    if (written->insert(folder).second) RarWriteFolder(out, folder);
  }
}

int Usage() {
  std::fprintf(stderr, "usage: archive-pack [--end-block] OUTPUT BASE_DIR RELATIVE_NAME...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int arg = 1;
  bool endBlock = false;
  if (arg < argc && std::strcmp(argv[arg], "--end-block") == 0) {
    endBlock = true;
    arg++;
  }
  if (argc - arg < 2) return Usage();
  const std::string output = argv[arg++];
  const std::string baseDir = argv[arg++];

  ByteBuffer archive;
  RarWriteMarker(archive);
  RarWriteMainHeader(archive, 0);
  std::set<std::string> folders;
  for (; arg < argc; arg++) {
    const std::string name = argv[arg];
    if (!NameIsSafe(name)) {
      std::fprintf(stderr, "archive-pack: refusing member name \"%s\"\n", name.c_str());
      return 1;
    }
    ByteBuffer data;
    if (!ReadWholeFile(baseDir + "/" + name, &data)) {
      std::fprintf(stderr, "archive-pack: cannot read %s/%s\n", baseDir.c_str(), name.c_str());
      return 1;
    }
    if (data.size() > kMaxMemberSize) {
      std::fprintf(stderr, "archive-pack: %s is larger than 4 GB\n", name.c_str());
      return 1;
    }
    WriteFolders(archive, name, &folders);
    RarWriteStoredFile(archive, RarStoredName(name), data);
  }
  if (endBlock) RarWriteEndBlock(archive);

  // Written beside the target and renamed, so a failed run never leaves half an archive.
  const std::string temporary = output + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(archive.data()), std::streamsize(archive.size()));
    if (!out.good()) {
      std::fprintf(stderr, "archive-pack: cannot write %s\n", temporary.c_str());
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), output.c_str()) != 0) {
    std::fprintf(stderr, "archive-pack: cannot create %s\n", output.c_str());
    std::remove(temporary.c_str());
    return 1;
  }
  return 0;
}
