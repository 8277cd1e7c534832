#include "sound/SoundRecords.h"

// Built before every other global object: the application object's sound wrapper clears
// them in its constructor.
#if defined(__GNUC__)
#define SOUND_LISTS_FIRST __attribute__((init_priority(101)))
#else
#define SOUND_LISTS_FIRST
#endif

std::vector<SampleRecord> g_SoundSamples SOUND_LISTS_FIRST;
std::vector<StreamRecord> g_SoundStreams SOUND_LISTS_FIRST;
