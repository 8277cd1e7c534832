/*
 * Hands the embedded caption bytes straight to the parser; a failed load passes null and zero,
 * giving no lines.
 */
#include "frame/config/CaptionTableResource.h"

#include "frame/config/CaptionTable.h"
#include "frame/config/CustomResource.h"
#include "resources/ResourceIds.h"

void LoadCaptionTable()
{
    const uint8_t* data = nullptr;
    size_t size = 0;
    LoadCustomDataResource(IDR_CAPTION_TABLE, &data, &size);
    ParseCaptionTable(data, size, g_CaptionTable);
}
