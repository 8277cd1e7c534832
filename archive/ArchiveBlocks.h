// The walk over an archive's blocks: marker, main header, file headers and the blocks
// between them.
#pragma once

// Reads and checks the marker and the main header; 1 when the archive can be walked.
int ArchiveCheckMarker();
// Decodes the main header (0x73, 13 bytes) or a file header image (0x74, 32 bytes) at the
// read position; returns the bytes read, 0 on a short read or another type.
int ArchiveReadHeader(int blockType);
// Walks from the read position to the first block of the wanted type (low byte), or to a
// sub-block when kStopAtSubblock is set. At a file header it reads the name and returns
// 32 + the name size; otherwise the read position stays at the block. <= 0: the archive ended
// or a block is malformed.
int ArchiveNextBlock(int wantedType);
// Moves the read position to the block after the current one (the end when it lies beyond).
void ArchiveSkipToNextBlock();
// Moves the read position past the rest of the main header; 0 when that header is malformed.
int ArchiveSkipMainHeader();
