// The packed data of the current member: stored members and the reads the decoder makes.
#pragma once

// Copies a stored member into the output block; the size variable says how much arrived.
int UnpackStored();
