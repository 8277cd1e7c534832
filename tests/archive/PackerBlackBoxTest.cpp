// Archives written by our packer (and members encrypted by our cipher) list, test and extract
// byte for byte with independent readers: lsar/unar and bsdtar. scripts/setup.sh installs them,
// so a missing tool fails the check rather than passing it unseen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "archive/Cipher20.h"
#include "archive/Crc32.h"
#include "tests/archive/ArchiveTestSupport.h"

namespace {

// Checks the packer and the cipher from outside, through files on disk and shell commands. A
// packer test writes the sample files into its own temporary directory, runs the packer tool on
// them and gives the archive to one reader, whose output is compared with the samples built anew.
// This works because the samples are the same on every call. The cipher test skips the packer and
// builds its one-member archive in memory.
struct PackedFile {
  std::string name;
  ByteBuffer bytes;
};

std::vector<PackedFile> SampleFiles() {
  ByteBuffer big(70000);
  for (size_t i = 0; i < big.size(); i++) big[i] = uint8_t((i * 2654435761u) >> 13);
  return {{"Data/Cam_Tracks.evd", BytesOf("tracks\r\n")},
          {"Digits/digit_0.jpg", ByteBuffer(3000, 0xD8)},
          {"Meshes/sub/water.EMD", big},
          {"empty.bin", ByteBuffer()}};
}

bool HaveTool(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

// The redirection binds to the last command of a chain, so pass one command. The result is a wait
// status: only its being 0 has a meaning here.
int RunQuietly(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

void WriteFile(const std::string& path, const ByteBuffer& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class PackerBlackBox : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the X's in place, so the pattern must be a writable array. If it fails, the
    // test body is skipped but TearDown still runs, with dir_ empty.
    char pattern[] = "/tmp/archive-blackbox-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { RunQuietly("rm -rf '" + dir_ + "'"); }

  // Packs the sample files with the packer tool itself.
  std::string Pack() {
    std::string names;
    for (const PackedFile& f : SampleFiles()) {
      const std::string path = dir_ + "/in/" + f.name;
      RunQuietly("mkdir -p \"$(dirname '" + path + "')\"");
      WriteFile(path, f.bytes);
      names += " '" + f.name + "'";
    }
    const std::string archive = dir_ + "/media.rar";
    // EXPECT, not ASSERT, because a fatal check cannot stand in a function that returns a value.
    // The names are relative to the input folder, so the members carry no temporary path.
    EXPECT_EQ(RunQuietly(std::string("'") + ARCHIVE_PACK_TOOL + "' --end-block '" + archive + "' '" + dir_ + "/in'" + names), 0);
    return archive;
  }

  void ExpectExtracted(const std::string& folder) {
    for (const PackedFile& f : SampleFiles()) {
      SCOPED_TRACE(folder + "/" + f.name);
      struct stat st;
      // Checked apart from the bytes: if a missing file read as no bytes, empty.bin would match
      // without being there.
      ASSERT_EQ(stat((folder + "/" + f.name).c_str(), &st), 0);
      EXPECT_EQ(ReadFileBytes(folder + "/" + f.name), f.bytes);
    }
  }

  std::string dir_;
};

TEST_F(PackerBlackBox, OurReaderExtractsEveryMember) {
  const ByteBuffer archive = ReadFileBytes(Pack());
  for (const PackedFile& f : SampleFiles()) {
    SCOPED_TRACE(f.name);
    const Extraction e = Extract(archive, f.name);
    EXPECT_EQ(e.result, 1);
    EXPECT_EQ(e.bytes, f.bytes);
  }
  for (const char* folder : {"Data", "Digits", "Meshes", "Meshes\\sub"}) EXPECT_EQ(Extract(archive, folder).result, 1);
}

TEST_F(PackerBlackBox, UnarListsTestsAndExtractsByteForByte) {
  ASSERT_TRUE(HaveTool("lsar") && HaveTool("unar")) << "lsar/unar not installed (Debian package unar)";
  const std::string archive = Pack();
  EXPECT_EQ(RunQuietly("lsar -t '" + archive + "'"), 0);
  // -D keeps unar from adding a folder of its own, so the members lie where ExpectExtracted looks.
  ASSERT_EQ(RunQuietly("unar -q -f -D -o '" + dir_ + "/unar' '" + archive + "'"), 0);
  ExpectExtracted(dir_ + "/unar");
}

TEST_F(PackerBlackBox, BsdtarListsAndExtractsByteForByte) {
  ASSERT_TRUE(HaveTool("bsdtar")) << "bsdtar not installed (Debian package libarchive-tools)";
  const std::string archive = Pack();
  EXPECT_EQ(RunQuietly("bsdtar -tf '" + archive + "'"), 0);
  // bsdtar changes into the -C folder before it extracts, so the folder must exist.
  RunQuietly("mkdir -p '" + dir_ + "/bsdtar'");
  ASSERT_EQ(RunQuietly("bsdtar -xf '" + archive + "' -C '" + dir_ + "/bsdtar'"), 0);
  ExpectExtracted(dir_ + "/bsdtar");
}

TEST_F(PackerBlackBox, UnarDecryptsWhatOurCipherEncrypts) {
  ASSERT_TRUE(HaveTool("unar")) << "unar not installed (Debian package unar)";
  ByteBuffer data(1000);
  for (size_t i = 0; i < data.size(); i++) data[i] = uint8_t(i * 31 + 7);
  for (const char* password : {"abc", "password"}) {  // odd and even length
    SCOPED_TRACE(password);
    Crc32BuildTable();
    // Encrypting moves the keys, so each round sets them afresh.
    CipherSetKey(password);
    ByteBuffer packed = data;
    // Whole blocks only: 1000 bytes become (1000 + 15) / 16 * 16 = 1008. The header gives both
    // sizes, so the reader can drop the 8 padding bytes, and the CRC covers just the 1000.
    packed.resize((data.size() + 15) / 16 * 16, 0);
    for (size_t i = 0; i < packed.size(); i += 16) CipherEncryptBlock(packed.data() + i);
    ByteBuffer a = NewArchive();
    RarFileHeaderFields f;
    f.name = "secret.bin";
    f.flags = kRarFileFlags | 0x0004;
    f.packedSize = uint32_t(packed.size());
    f.unpackedSize = uint32_t(data.size());
    f.fileCrc = RarCrc32(data.data(), data.size());
    RarWriteFileHeader(a, f, packed);
    const std::string archive = dir_ + "/secret.rar";
    WriteFile(archive, a);
    // One folder per password, so a round cannot pass on the file the round before it extracted.
    const std::string out = dir_ + "/secret-" + password;
    ASSERT_EQ(RunQuietly("unar -q -f -D -p '" + std::string(password) + "' -o '" + out + "' '" + archive + "'"), 0);
    EXPECT_EQ(ReadFileBytes(out + "/secret.bin"), data);
  }
}

}  // namespace
