// The one part of the reader that touches Win32: the executable's "MediaData" resources.
#include <windows.h>

#include "archive/Archive.h"

void LoadMediaData(MemoryFile* out, int resourceId) {
  out->data = nullptr;
  out->size = 0;
  out->offset = 0;
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(resourceId), "MediaData");
  if (resource == nullptr) return;
  HGLOBAL loaded = LoadResource(module, resource);
  if (loaded == nullptr) return;
  const void* data = LockResource(loaded);
  if (data == nullptr) return;
  out->size = SizeofResource(module, resource);
  out->data = static_cast<const unsigned char*>(data);
}
