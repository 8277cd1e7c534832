/* The Ogg Vorbis decoder's implementation: Debian's stb_vorbis.h carries it after the
   declarations, compiled once here (everyone else defines STB_VORBIS_HEADER_ONLY). */
#include <stb_vorbis.h>
