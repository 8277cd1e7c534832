// The reflected CRC-32 of ISO 3309 (ZIP, PNG): checks every extracted member and feeds the
// member cipher's key schedule.
#pragma once
#include <cstdint>

extern uint32_t g_Crc32Table[256];

void Crc32BuildTable();
// Runs crc over len bytes; a member is good when ~Crc32Update(0xFFFFFFFF, ...) is its CRC.
unsigned Crc32Update(unsigned crc, const void* data, unsigned len);
