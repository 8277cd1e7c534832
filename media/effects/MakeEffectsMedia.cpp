// Writes the effect media of the scene archive into a staging folder.
// Usage: make_effects_media OUTPUT_DIR
#include <cstdio>

#include "EffectsMedia.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    if (!WriteEffectsMedia(argv[1])) {
        fprintf(stderr, "make_effects_media: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
