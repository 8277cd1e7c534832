// Reader of RAR 2.0 archives held in memory: finds a member by name, unpacks it (stored,
// compressed, or encrypted with a password) into a new heap block and checks its CRC-32.
// One extraction runs at a time: the reader keeps a single state.
#pragma once
#include <cstdint>

#include "archive/MemoryFile.h"

// Extracts the first member whose name matches (letter case and the separators '\', '/'
// and '_' do not matter). 1: *data is a new block of exactly the member's size (never NULL,
// also for an empty member; not terminated), *size its length; release it with free().
// 0: absent, unsupported or damaged member, or out of memory; *data = NULL, *size = 0.
// password may be NULL; it matters only for encrypted members.
int ArchiveExtractFile(char** data, unsigned* size, const char* name, MemoryFile* archive,
                       const char* password);

// One file header of an archive, as ArchiveListFiles reports it.
struct ArchiveEntryInfo {
  char* name;              // terminated heap copy (at most 259 bytes of the stored name)
  uint16_t nameSize;
  uint32_t packedSize;
  uint32_t unpackedSize;
  uint8_t hostSystem;
  uint32_t crc32;
  uint32_t fileTime;       // DOS date and time
  uint8_t unpackVersion;
  uint8_t method;
  uint32_t attributes;
  ArchiveEntryInfo* next;  // NULL at the end
};

// Lists the file headers up to the end of the archive or the first sub-block; returns their
// number and sets *list (NULL when there are none). Release it with ArchiveFreeFileList.
int ArchiveListFiles(MemoryFile* archive, ArchiveEntryInfo** list);
void ArchiveFreeFileList(ArchiveEntryInfo* list);

// Windows only: makes the executable's "MediaData" resource resourceId addressable;
// {NULL, 0, 0} when it is missing.
void LoadMediaData(MemoryFile* out, int resourceId);
