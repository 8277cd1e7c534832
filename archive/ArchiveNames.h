// Member names as the reader matches them.
#pragma once

// 0 when a and b name the same member: letter case and which of '\', '/' and '_' separates
// the parts do not matter.
int ArchiveNamesDiffer(const char* a, const char* b);
// ASCII a to z become A to Z in place; returns s.
char* UpperCaseString(char* s);
