/* A DLL that only carries a "BASS" resource for the loader's failure tests. */
int HolderPresent(void) { return 1; }
