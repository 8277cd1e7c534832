#include "sound/SoundRecords.h"

std::vector<SampleRecord> g_SoundSamples;
std::vector<StreamRecord> g_SoundStreams;
