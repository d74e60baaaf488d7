// Under the address sanitizer only: the window tests never unload a shared library. The GL
// driver keeps one-time allocations until exit and is unloaded when the window closes; a leak
// report from an unloaded module has no name to match, so it could only be silenced by turning
// leak checks off. Kept loaded, the driver's allocations carry its name and meet the system-library
// suppressions (tools/sanitizer/lsan.supp), while leaks of ours in these tests are still reported.
// The definition in the test program takes the place of the C library's for every library loaded.
#if defined(__SANITIZE_ADDRESS__)
#define STEELFALL_KEEP_MODULES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STEELFALL_KEEP_MODULES 1
#endif
#endif

#ifdef STEELFALL_KEEP_MODULES
extern "C" int dlclose(void*) { return 0; }
#endif
