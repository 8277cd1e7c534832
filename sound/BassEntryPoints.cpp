/*
 * Fills one global table of function pointers by looking names up through a resolver that the
 * caller supplies. Three lists pair names with slots of that table: two drive the binding passes,
 * and the third says which slots must be filled before the table may be used. Binding does not
 * report missing names, so BassEntryPointsUsable has to be asked afterwards and before the first
 * call through the table.
 */
#include "sound/BassEntryPoints.h"

#include <cstring>

BassEntryPoints g_BassEntryPoints;

// Makes the lookup string and the slot address from one token, so a name cannot end up bound to
// another name's pointer.
#define BASS_SLOT(name) {#name, &g_BassEntryPoints.name}

// Expands the same list that declares the struct's fields, so each field has its entry here.
const BassBinding kBassFirstTable[kBassFirstTableCount] = {
#define BASS_FIRST_TABLE_ENTRY(type, name) BASS_SLOT(name),
    BASS_ENTRY_POINTS(BASS_FIRST_TABLE_ENTRY)
#undef BASS_FIRST_TABLE_ENTRY
};

// These names are all in the first table too; the second lookup overwrites the first result in the
// same slot.
const BassBinding kBassSecondTable[kBassSecondTableCount] = {
    BASS_SLOT(BASS_Init), BASS_SLOT(BASS_Start), BASS_SLOT(BASS_Stop),
    BASS_SLOT(BASS_ErrorGetCode), BASS_SLOT(BASS_Free), BASS_SLOT(BASS_GetCPU),
    BASS_SLOT(BASS_GetVolume), BASS_SLOT(BASS_SetVolume), BASS_SLOT(BASS_Set3DFactors),
    BASS_SLOT(BASS_Apply3D), BASS_SLOT(BASS_SampleLoad), BASS_SLOT(BASS_SampleGetInfo),
    BASS_SLOT(BASS_SampleSetInfo), BASS_SLOT(BASS_MusicLoad), BASS_SLOT(BASS_MusicGetLength),
    BASS_SLOT(BASS_StreamCreateFile), BASS_SLOT(BASS_StreamCreateURL), BASS_SLOT(BASS_StreamGetLength),
    BASS_SLOT(BASS_StreamGetFilePosition), BASS_SLOT(BASS_StreamFree), BASS_SLOT(BASS_ChannelBytes2Seconds),
    BASS_SLOT(BASS_ChannelIsActive), BASS_SLOT(BASS_ChannelSlideAttributes), BASS_SLOT(BASS_ChannelIsSliding),
    BASS_SLOT(BASS_ChannelGetPosition), BASS_SLOT(BASS_ChannelGetLevel), BASS_SLOT(BASS_ChannelSetSync),
    BASS_SLOT(BASS_ChannelSet3DPosition), BASS_SLOT(BASS_ChannelSetAttributes), BASS_SLOT(BASS_ChannelPlay),
    BASS_SLOT(BASS_ChannelPause), BASS_SLOT(BASS_ChannelStop), BASS_SLOT(BASS_ChannelSetFlags),
};

// A function the wrapper starts to call must be added here, or a library lacking it would pass the
// check and the call would go through a null pointer.
const BassBinding kBassCalledEntryPoints[kBassCalledEntryPointCount] = {
    BASS_SLOT(BASS_Init), BASS_SLOT(BASS_ErrorGetCode), BASS_SLOT(BASS_Start),
    BASS_SLOT(BASS_Stop), BASS_SLOT(BASS_Free), BASS_SLOT(BASS_GetVolume),
    BASS_SLOT(BASS_SetVolume), BASS_SLOT(BASS_SetConfig), BASS_SLOT(BASS_Set3DFactors),
    BASS_SLOT(BASS_Set3DPosition), BASS_SLOT(BASS_Apply3D), BASS_SLOT(BASS_SampleLoad),
    BASS_SLOT(BASS_SampleFree), BASS_SLOT(BASS_SampleGetInfo), BASS_SLOT(BASS_SampleSetInfo),
    BASS_SLOT(BASS_SampleGetChannel), BASS_SLOT(BASS_SampleStop), BASS_SLOT(BASS_StreamCreateFile),
    BASS_SLOT(BASS_StreamFree), BASS_SLOT(BASS_ChannelIsActive), BASS_SLOT(BASS_ChannelSetFlags),
    BASS_SLOT(BASS_ChannelPlay), BASS_SLOT(BASS_ChannelStop), BASS_SLOT(BASS_ChannelPause),
    BASS_SLOT(BASS_ChannelSetAttributes), BASS_SLOT(BASS_ChannelSet3DAttributes), BASS_SLOT(BASS_ChannelSet3DPosition),
    BASS_SLOT(BASS_ChannelSetSync),
};

#undef BASS_SLOT

// All entry points are stored through one pointer type; the table's members share its size.
static_assert(sizeof(BassUnusedProc) == sizeof(BassInitProc), "function pointers of one size");
// Fails to compile when a name is added to the list without raising kBassFirstTableCount.
static_assert(sizeof(BassEntryPoints) == kBassFirstTableCount * sizeof(BassUnusedProc), "one pointer per name");

static void StoreEntryPoint(const BassBinding& binding, BassUnusedProc proc) {
    // The slots have different function pointer types, so the pointer's bytes are copied rather
    // than assigned through a mismatched type.
    std::memcpy(binding.slot, &proc, sizeof proc);
}

static BassUnusedProc LoadEntryPoint(const BassBinding& binding) {
    BassUnusedProc proc;
    std::memcpy(&proc, binding.slot, sizeof proc);
    return proc;
}

void BindBassEntryPoints(BassResolveProc resolve, void* context) {
    for (const BassBinding& binding : kBassFirstTable) StoreEntryPoint(binding, resolve(context, binding.name));
    for (const BassBinding& binding : kBassSecondTable) StoreEntryPoint(binding, resolve(context, binding.name));
}

void ClearBassEntryPoints() {
    // The first table covers every slot, so the second need not be walked.
    for (const BassBinding& binding : kBassFirstTable) StoreEntryPoint(binding, nullptr);
}

int BassEntryPointsUsable() {
    for (const BassBinding& binding : kBassCalledEntryPoints) {
        // Only called names count: a null BASS_GetCPU, for example, still leaves the result 1.
        if (LoadEntryPoint(binding) == nullptr) return 0;
    }
    return 1;
}
