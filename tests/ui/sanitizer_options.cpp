// AddressSanitizer defaults of the window tests. The web engine (Chromium inside Qt WebEngine, not
// built with the sanitizer) frees some of its own objects through a pointer to a smaller base type,
// which the sanitizer's sized delete reports; every other check stays on. Options given in
// ASAN_OPTIONS are added to these.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}
#endif
