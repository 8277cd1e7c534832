// The walk over blocks, name matching and the calling contract, on small archives written
// with the packer's writer.
#include <gtest/gtest.h>

#include <cstdlib>

#include "archive/ArchiveNames.h"
#include "tests/archive/ArchiveTestSupport.h"

namespace {

// The two contents differ, so comparing bytes also shows which member was found.
const ByteBuffer kDigit = BytesOf("jpeg bytes of digit 0");
const ByteBuffer kText = BytesOf("a text member");

// The text member comes last, so reaching it proves that the walk passed every block before it.
ByteBuffer GlyphArchive() {
  ByteBuffer a = NewArchive();
  RarWriteFolder(a, "Digits");
  RarWriteStoredFile(a, "Digits\\digit_0.jpg", kDigit);
  RarWriteStoredFile(a, "Data\\text.txt", kText);
  RarWriteEndBlock(a);
  return a;
}

// Extract hands the call a non-null pointer and a nonzero size, so these checks prove that a
// refusal clears both.
void ExpectRefused(const Extraction& e) {
  EXPECT_EQ(e.result, 0);
  EXPECT_FALSE(e.gotBlock);
  EXPECT_EQ(e.size, 0u);
}

TEST(ArchiveNames, CaseAndSeparatorsDoNotMatter) {
  const ByteBuffer archive = GlyphArchive();
  // The last name shows that an underscore matches a separator as well as itself.
  for (const char* name : {"Digits\\digit_0.jpg", "Digits\\digit_0.JPG", "Digits/digit_0.jpg", "digits_DIGIT_0.JPG"}) {
    SCOPED_TRACE(name);
    const Extraction e = Extract(archive, name);
    EXPECT_EQ(e.result, 1);
    EXPECT_EQ(e.bytes, kDigit);
  }
  EXPECT_NE(ArchiveNamesDiffer("Digits\\digit_0.jpg", "Digits\\digit_1.jpg"), 0);
  // A trailing separator still counts as a difference.
  EXPECT_NE(ArchiveNamesDiffer("Digits", "Digits\\"), 0);
  // Only ASCII letters are raised; the byte 0xE9 stays as it is.
  char upper[] = "abc-xyz_\xe9";
  EXPECT_STREQ(UpperCaseString(upper), "ABC-XYZ_\xe9");
}

// Three ways to find nothing: a name not in the archive, a descriptor with null data, and an
// archive of no bytes.
TEST(ArchiveContract, AbsentMemberAndMissingResource) {
  ExpectRefused(Extract(GlyphArchive(), "Texture/Eye.tga"));
  MemoryFile missing = {nullptr, 0, 0};
  ExpectRefused(Extract(&missing, "Digits\\digit_0.jpg"));
  ExpectRefused(Extract(ByteBuffer(), "x"));
}

TEST(ArchiveContract, OneMemoryFileServesManyExtractions) {
  const ByteBuffer bytes = GlyphArchive();
  MemoryFile file = MemoryFileOf(bytes);
  EXPECT_EQ(Extract(&file, "Data\\text.txt").bytes, kText);
  // The digit lies before the text just read, so this search must start again from the front, not
  // from where the last one stopped.
  EXPECT_EQ(Extract(&file, "Digits\\digit_0.jpg").bytes, kDigit);
  EXPECT_EQ(Extract(&file, "Data\\text.txt").bytes, kText);
}

TEST(ArchiveContract, EmptyMembersGetABlockOfTheirOwn) {
  ByteBuffer a = NewArchive();
  RarWriteFolder(a, "Digits");
  RarWriteStoredFile(a, "empty.txt", ByteBuffer());
  RarFileHeaderFields compressedFolder;  // as the archiver writes folders: method 0x35, no data
  compressedFolder.name = "jpg";
  compressedFolder.flags = kRarFolderFlags;
  compressedFolder.method = 0x35;
  RarWriteFileHeader(a, compressedFolder, ByteBuffer());
  MemoryFile file = MemoryFileOf(a);
  for (const char* name : {"Digits", "empty.txt", "jpg"}) {
    SCOPED_TRACE(name);
    char* data = nullptr;
    // Starts at 99 so that the zero expected below must have been written by the call.
    unsigned size = 99;
    ASSERT_EQ(ArchiveExtractFile(&data, &size, name, &file, "pw"), 1);
    // Success with no bytes still returns a block, which lets a caller tell an empty member from a
    // refusal by the pointer alone.
    EXPECT_NE(data, nullptr);
    EXPECT_EQ(size, 0u);
    std::free(data);
  }
}

TEST(ArchiveContract, DamagedMembersLeaveNoBlock) {
  ByteBuffer badCrc = GlyphArchive();
  // The data begins after 32 fixed header bytes and the 13-byte name, so + 3 is its fourth byte:
  // the flip turns 'e' into 'E' and leaves the header intact. Only the CRC can reveal it.
  badCrc[FindFileHeader(badCrc, "Data\\text.txt") + 32 + 13 + 3] ^= 0x20;
  ExpectRefused(Extract(badCrc, "Data\\text.txt"));

  // Four bytes for an eight-byte member whose CRC is that of the bytes zero-padded: a block
  // that is not filled whole must never pass on the zeros it started with.
  ByteBuffer shortMember = NewArchive();
  RarFileHeaderFields f;
  f.name = "short.bin";
  f.packedSize = 4;
  f.unpackedSize = 8;
  const ByteBuffer padded = {'a', 'b', 'c', 'd', 0, 0, 0, 0};
  f.fileCrc = RarCrc32(padded.data(), padded.size());
  RarWriteFileHeader(shortMember, f, BytesOf("abcd"));
  ExpectRefused(Extract(shortMember, "short.bin"));

  // Sizes and CRC are right for both members, which leaves the unpack version as the reason for
  // the refusal.
  for (uint8_t version : {12, 29}) {
    ByteBuffer a = NewArchive();
    RarFileHeaderFields v;
    v.name = "v.txt";
    v.unpackVersion = version;
    v.packedSize = v.unpackedSize = uint32_t(kText.size());
    v.fileCrc = RarCrc32(kText.data(), kText.size());
    RarWriteFileHeader(a, v, kText);
    SCOPED_TRACE(int(version));
    ExpectRefused(Extract(a, "v.txt"));
  }
}

TEST(ArchiveWalk, HeadersLargerThanTheFormatsAreSkippedWhole) {
  // A 33-byte main header (an embedded comment) and file headers with extra fields after the
  // name: the data starts where the header ends.
  ByteBuffer a;
  RarWriteMarker(a);
  // Built by hand because NewArchive passes no extra header bytes; here 20 are added to the usual
  // 13.
  RarWriteMainHeader(a, 0, 20);
  RarFileHeaderFields f;
  f.name = "extra.txt";
  f.extraHeader = BytesOf("comment inside the header");
  f.packedSize = f.unpackedSize = uint32_t(kText.size());
  f.fileCrc = RarCrc32(kText.data(), kText.size());
  RarWriteFileHeader(a, f, kText);
  RarWriteStoredFile(a, "after.txt", kDigit);
  EXPECT_EQ(Extract(a, "extra.txt").bytes, kText);
  // Reading the second member checks the step to the next block, where the first checks only the
  // start of the data.
  EXPECT_EQ(Extract(a, "after.txt").bytes, kDigit);
}

TEST(ArchiveWalk, LongNamesAreComparedByTheir259FirstBytes) {
  // The name has 284 bytes, so the cut at 259 drops the whole ".txt" and leaves only the letter n.
  const std::string longName = std::string(280, 'n') + ".txt";
  ByteBuffer a = NewArchive();
  RarWriteStoredFile(a, longName, kText);
  RarWriteStoredFile(a, "next.txt", kDigit);
  EXPECT_EQ(Extract(a, longName).bytes, kText);
  EXPECT_EQ(Extract(a, longName.substr(0, 259)).bytes, kText);
  // The walk must still step over the full stored name; stepping by the shortened length would
  // miss this header.
  EXPECT_EQ(Extract(a, "next.txt").bytes, kDigit);

  MemoryFile file = MemoryFileOf(a);
  ArchiveEntryInfo* list = nullptr;
  ASSERT_EQ(ArchiveListFiles(&file, &list), 2);
  EXPECT_EQ(std::string(list->name), longName.substr(0, 259));
  EXPECT_EQ(list->nameSize, 259);
  ArchiveFreeFileList(list);
}

TEST(ArchiveWalk, ForeignBlocksAreSkippedAndSubblocksEndTheSearch) {
  ByteBuffer a = NewArchive();
  RarWriteStoredFile(a, "first.txt", kText);
  // Block types 0x7A and 0x75 are passed over, the first with data behind its header and the
  // second without. Type 0x77 below stops the search, so third.txt is refused though it is intact.
  RarWriteBlock(a, 0x7A, 0, BytesOf("CMT"), BytesOf("a sub-header of a later version"));
  RarWriteBlock(a, 0x75, 0, BytesOf("old comment"), ByteBuffer());
  RarWriteStoredFile(a, "second.txt", kDigit);
  RarWriteBlock(a, 0x77, 0, BytesOf("owner"), BytesOf("user"));
  RarWriteStoredFile(a, "third.txt", kText);
  EXPECT_EQ(Extract(a, "first.txt").bytes, kText);
  EXPECT_EQ(Extract(a, "second.txt").bytes, kDigit);
  ExpectRefused(Extract(a, "third.txt"));

  MemoryFile file = MemoryFileOf(a);
  ArchiveEntryInfo* list = nullptr;
  // Listing stops at the same block as extraction, hence two entries out of three.
  ASSERT_EQ(ArchiveListFiles(&file, &list), 2);
  EXPECT_STREQ(list->name, "first.txt");
  EXPECT_EQ(list->unpackedSize, kText.size());
  EXPECT_EQ(list->method, 0x30);
  EXPECT_EQ(list->unpackVersion, 20);
  EXPECT_EQ(list->crc32, RarCrc32(kText.data(), kText.size()));
  ASSERT_NE(list->next, nullptr);
  EXPECT_STREQ(list->next->name, "second.txt");
  EXPECT_EQ(list->next->next, nullptr);
  ArchiveFreeFileList(list);
}

TEST(ArchiveWalk, TheFirstOfTwoMatchingMembersIsExtracted) {
  ByteBuffer a = NewArchive();
  RarWriteStoredFile(a, "Data\\same.txt", kText);
  // This name differs from the one above only in case and separator, so both match the request and
  // the content tells which was taken.
  RarWriteStoredFile(a, "data/SAME.TXT", kDigit);
  EXPECT_EQ(Extract(a, "Data/same.txt").bytes, kText);
}

TEST(ArchiveWalk, SolidArchivesPassOverStoredMembersUnread) {
  // A damaged stored member (more bytes claimed than it holds) before the wanted one: its data
  // is never read, so it cannot spoil the member after it.
  ByteBuffer a = NewArchive(0x0008);
  RarFileHeaderFields f;
  f.name = "damaged.bin";
  f.packedSize = 4;
  f.unpackedSize = 8;
  RarWriteFileHeader(a, f, BytesOf("abcd"));
  RarWriteStoredFile(a, "Data\\text.txt", kText);
  EXPECT_EQ(Extract(a, "Data\\text.txt").bytes, kText);
  ExpectRefused(Extract(a, "damaged.bin"));
}

TEST(ArchiveWalk, OwnMarkerIsAccepted) {
  ByteBuffer a = GlyphArchive();
  const char own[] = "Zorvek!";
  // Seven characters replace the seven-byte marker; the terminating zero is left out so that it
  // does not overwrite the main header.
  std::copy(own, own + 7, a.begin());
  EXPECT_EQ(Extract(a, "Data\\text.txt").bytes, kText);
}

// Each case spoils one thing in a good archive and asks for its last member. The size field sits 5
// bytes into a block, so offset 12 is that of the main header, after the 7-byte marker. A file
// header size of 40 is too small for 32 fixed bytes plus a 13-byte name.
TEST(ArchiveWalk, MalformedBlocksEndTheWalk) {
  const ByteBuffer good = GlyphArchive();
  const size_t text = FindFileHeader(good, "Data\\text.txt");
  // A width of 16 or 32 patches a field of that many bits at the given offset; 0 patches nothing
  // and leaves the case to the cut.
  const struct {
    const char* what;
    size_t at;
    int width;
    uint32_t value;
    size_t cut;  // bytes to keep (0: all)
  } cases[] = {
      {"main header below 13 bytes", 12, 16, 12, 0},
      {"block header below 7 bytes", FindFileHeader(good, "Digits") + 5, 16, 6, 0},
      {"file header too small for its name", text + 5, 16, 40, 0},
      {"packed size past the archive's end", text + kFieldPackedSize, 32, 5000, 0},
      {"packed size that wraps 32 bits", text + kFieldPackedSize, 32, 0xFFFFFFF0u, 0},
      {"archive ends inside the name", 0, 0, 0, text + 36},
      {"archive ends inside the data", 0, 0, 0, text + 32 + 13 + 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ByteBuffer a = good;
    if (c.width == 16) Patch16(a, c.at, uint16_t(c.value));
    if (c.width == 32) Patch32(a, c.at, c.value);
    if (c.cut != 0) a.resize(c.cut);
    ExpectRefused(Extract(a, "Data\\text.txt"));
  }
  // A block whose added size wraps 32 bits ends the walk before the member after it.
  ByteBuffer wrapped = good;
  // The header is 32 + 18 = 50 bytes, and adding 0xFFFFFFF0 in 32 bits gives 34. A walk that
  // trusted this sum would land inside the same header.
  Patch32(wrapped, FindFileHeader(good, "Digits\\digit_0.jpg") + kFieldPackedSize, 0xFFFFFFF0u);
  ExpectRefused(Extract(wrapped, "Data\\text.txt"));
}

}  // namespace
