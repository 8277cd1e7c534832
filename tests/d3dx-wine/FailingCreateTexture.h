#pragma once
#include <d3d8.h>

#ifdef __cplusplus
extern "C" {
#endif
/* Until RestoreCreateTexture, every CreateTexture on device returns failure. */
void MakeCreateTextureFail(IDirect3DDevice8* device, HRESULT failure);
void RestoreCreateTexture(IDirect3DDevice8* device);
#ifdef __cplusplus
}
#endif
