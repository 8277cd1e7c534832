#pragma once
// Makes a live Direct3D object report fewer capabilities for its devices, as an older card
// would: GetDeviceCaps answers the real caps without the given texture operations, and with
// the given vertex shader version when it is not 0, or fails when failCaps is set.
#include <d3d8.h>

#ifdef __cplusplus
extern "C" {
#endif

void LimitDeviceCaps(IDirect3D8* d3d, DWORD textureOpsRemoved, DWORD vertexShaderVersion, int failCaps);
/* Puts the object's own methods back. */
void RestoreDeviceCaps(IDirect3D8* d3d);

#ifdef __cplusplus
}
#endif
