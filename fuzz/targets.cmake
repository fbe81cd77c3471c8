# The fuzz targets, fuzz/fuzz_<name>.cpp, and the libraries each one tests. fuzz/ builds
# them with libFuzzer; tests/fuzz builds them with a main that replays fuzz/corpus/<name>.
set(MIZUHANE_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
set(MIZUHANE_FUZZ_TARGETS filecontent encode textcontrol replaceall find regex conversions pagelayout recoveryrecord initext)
set(MIZUHANE_FUZZ_LIBS_filecontent mz_document)
set(MIZUHANE_FUZZ_LIBS_encode mz_document)
set(MIZUHANE_FUZZ_LIBS_textcontrol mz_document)
set(MIZUHANE_FUZZ_LIBS_replaceall mz_editing)
set(MIZUHANE_FUZZ_LIBS_find mz_editing)
set(MIZUHANE_FUZZ_LIBS_regex mz_editing)
set(MIZUHANE_FUZZ_LIBS_conversions mz_editing)
set(MIZUHANE_FUZZ_LIBS_pagelayout mz_print mz_platform_testing)
set(MIZUHANE_FUZZ_LIBS_recoveryrecord mz_recovery)
set(MIZUHANE_FUZZ_LIBS_initext mz_platform)
