/*
 * Compares names through folded copies, upper case with '_' for either slash: "dir/a.txt" and
 * "DIR\A.TXT" both become "DIR_A.TXT".
 */
#include "archive/ArchiveNames.h"

#include <cstring>

namespace {

// Only the first 511 characters of a name take part in the comparison.
constexpr unsigned kNameCompareCapacity = 512;

void FoldName(char* dst, const char* src) {
  unsigned i = 0;
  for (; i + 1 < kNameCompareCapacity && src[i] != '\0'; i++) {
    dst[i] = (src[i] == '\\' || src[i] == '/') ? '_' : src[i];
  }
  dst[i] = '\0';
  UpperCaseString(dst);
}

}  // namespace

char* UpperCaseString(char* s) {
  for (char* p = s; *p != '\0'; p++) {
    if (*p >= 'a' && *p <= 'z') *p = char(*p - 'a' + 'A');
  }
  return s;
}

int ArchiveNamesDiffer(const char* a, const char* b) {
  char foldedA[kNameCompareCapacity];
  char foldedB[kNameCompareCapacity];
  FoldName(foldedA, a);
  FoldName(foldedB, b);
  return std::strcmp(foldedA, foldedB);
}
