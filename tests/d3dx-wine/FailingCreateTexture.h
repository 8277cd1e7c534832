#pragma once
#include <d3d8.h>

#ifdef __cplusplus
extern "C" {
#endif
/* Until RestoreCreateTexture, every CreateTexture on device returns failure. */
void MakeCreateTextureFail(IDirect3DDevice8* device, HRESULT failure);
/* The next count CreateTexture calls on device return failures[0..count-1] in turn (at
   most 8); later calls reach the device, until RestoreCreateTexture. */
void FailNextCreateTextures(IDirect3DDevice8* device, const HRESULT* failures, int count);
void RestoreCreateTexture(IDirect3DDevice8* device);
#ifdef __cplusplus
}
#endif
