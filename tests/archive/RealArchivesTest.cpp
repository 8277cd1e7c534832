// Members of archives written by the real archiver: every supported member extracts to the
// bytes the black-box tools agree on; split members are refused.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "tests/archive/ArchiveTestSupport.h"

namespace {

// One row of the expected-members table, filled by LoadExpectedMembers. Folders keep the zero size
// and CRC, because those columns are not parsed for them.
struct ExpectedMember {
  std::string archive;
  std::string name;  // the name field's bytes up to a NUL (Unicode names carry more after it)
  bool folder = false;
  bool encrypted = false;
  bool split = false;  // continues into another volume: cannot be read from this file alone
  std::string password;
  unsigned expectedSize = 0;
  uint32_t expectedCrc = 0;
};

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '\t')) fields.push_back(field);
  // getline returns no field after a final tab: "a\tb\t" gives two fields, and this adds the empty
  // third. Without it a row with an empty last column would be shorter than the header and
  // LoadExpectedMembers would drop it.
  if (!line.empty() && line.back() == '\t') fields.push_back("");
  return fields;
}

std::string NameFromHex(const std::string& hex) {
  std::string name;
  // Takes two digits a step and leaves out an odd digit at the end. "612E00FF" gives "a.", since
  // the 00 ends the name before FF is reached.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    const char c = char(std::stoi(hex.substr(i, 2), nullptr, 16));
    if (c == '\0') break;
    name += c;
  }
  return name;
}

std::vector<ExpectedMember> LoadExpectedMembers() {
  std::ifstream in(TestDataPath("expected-members.tsv"));
  std::string line;
  std::getline(in, line);
  std::map<std::string, size_t> column;
  const std::vector<std::string> header = SplitTabs(line);
  // Columns are found by their header text, so their order in the table does not matter.
  for (size_t i = 0; i < header.size(); i++) column[header[i]] = i;
  std::vector<ExpectedMember> members;
  while (std::getline(in, line)) {
    const std::vector<std::string> f = SplitTabs(line);
    // A blank or short row is skipped, which keeps the column lookups below inside f.
    if (f.size() < header.size()) continue;
    ExpectedMember m;
    m.archive = f[column["archive"]];
    const std::string hex = f[column["name_field_hex"]];
    // The hex form of the name wins over the plain column, which is used when no hex is given.
    m.name = hex.empty() ? f[column["name"]] : NameFromHex(hex);
    m.folder = f[column["dir"]] == "True";
    m.encrypted = f[column["encrypted"]] == "True";
    m.split = !f[column["volumes"]].empty();
    m.password = f[column["password"]];
    // stoul throws on empty text, so the size and CRC are parsed just for members that have data.
    if (!m.folder) {
      m.expectedSize = unsigned(std::stoul(f[column["expected_size"]]));
      m.expectedCrc = uint32_t(std::stoul(f[column["expected_crc32"]], nullptr, 16));
    }
    members.push_back(m);
  }
  return members;
}

uint32_t CrcOf(const ByteBuffer& bytes) { return RarCrc32(bytes.data(), bytes.size()); }

TEST(RealArchives, EveryMemberExtractsAsTheToolsAgreeOrIsRefused) {
  const std::vector<ExpectedMember> members = LoadExpectedMembers();
  // A table that cannot be opened loads as an empty list, and the loop below would then pass
  // without checking anything.
  ASSERT_GE(members.size(), 40u) << "expected-members.tsv not found under " << ARCHIVE_TESTDATA_DIR;
  std::map<std::string, ByteBuffer> archives;
  for (const ExpectedMember& m : members) {
    SCOPED_TRACE(m.archive + ": " + m.name);
    // Several rows can name the same archive, so its bytes are read once and kept in the map.
    if (!archives.count(m.archive)) archives[m.archive] = ReadFileBytes(TestDataPath(m.archive));
    const ByteBuffer& archive = archives[m.archive];
    ASSERT_FALSE(archive.empty());
    // An empty password column means no password, which Extract takes as a null pointer.
    const Extraction e = Extract(archive, m.name, m.password.empty() ? nullptr : m.password.c_str());
    // Split is tested before folder, so a split row must be refused whatever its other flags say.
    if (m.split) {
      EXPECT_EQ(e.result, 0);
      EXPECT_FALSE(e.gotBlock);
      EXPECT_EQ(e.size, 0u);
    } else if (m.folder) {
      EXPECT_EQ(e.result, 1);
      EXPECT_TRUE(e.gotBlock);
      EXPECT_EQ(e.size, 0u);
    } else {
      EXPECT_EQ(e.result, 1);
      EXPECT_EQ(e.size, m.expectedSize);
      EXPECT_EQ(e.bytes.size(), m.expectedSize);
      EXPECT_EQ(CrcOf(e.bytes), m.expectedCrc);
    }
    if (m.encrypted && !m.folder) {
      // Without the password the member is read undecrypted and fails its CRC.
      const Extraction plain = Extract(archive, m.name);
      EXPECT_EQ(plain.result, 0);
      EXPECT_FALSE(plain.gotBlock);
    }
  }
}

TEST(RealArchives, MembersEqualTheReferenceFiles) {
  const struct {
    const char* archive;
    const char* member;
    const char* reference;
  } cases[] = {
      {"zxtune/test_v2.rar", "p0.bin", "zxtune/etalon.bin"},
      {"zxtune/test_v2.rar", "p1.bin", "zxtune/etalon.bin"},
      {"zxtune/test_v2.rar", "p5.bin", "zxtune/etalon.bin"},
      {"zxtune/test_v2.rar", "pMM.bin", "zxtune/etalon.bin"},
      {"zxtune/test_v2solid5.rar", "p5_solid.bin", "zxtune/etalon.bin"},
      {"junrar/BoatModernEnglish-regular-unpack20.rar", "BoatModernEnglish.wav", "junrar/BoatModernEnglish.wav"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.archive) + ": " + c.member);
    const Extraction e = Extract(ReadFileBytes(TestDataPath(c.archive)), c.member);
    // A fatal check: a member that does not extract ends the test, and the cases after it do not
    // run.
    ASSERT_EQ(e.result, 1);
    EXPECT_TRUE(e.bytes == ReadFileBytes(TestDataPath(c.reference)));
  }
}

TEST(RealArchives, ArchivesOfOtherFormatsAreRefused) {
  const ByteBuffer stored = ReadFileBytes(TestDataPath("rar3-stored/libarchive/test_read_format_rar_noeof.rar"));
  const struct {
    const char* what;
    ByteBuffer marker;
  } cases[] = {
      {"a later format's marker", {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x01, 0x00}},
      {"the old four-byte marker", {'R', 'E', '~', '^'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ByteBuffer archive = c.marker;
    // The copy starts after the seven bytes of the RAR marker, so what follows the replaced marker
    // is the stored archive unchanged and a refusal comes from the marker.
    archive.insert(archive.end(), stored.begin() + 7, stored.end());
    const Extraction e = Extract(archive, "test.txt");
    EXPECT_EQ(e.result, 0);
    EXPECT_FALSE(e.gotBlock);
  }
}

}  // namespace
