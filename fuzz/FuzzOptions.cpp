// Sanitizer defaults of every fuzz target: undefined behaviour ends the run like a crash.
extern "C" const char* __ubsan_default_options();
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }
