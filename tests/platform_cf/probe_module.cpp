// A loadable module for the bundle tests: the test copies it into a bundle layout, loads it and
// asks for the bundle that holds this function.
extern "C" __attribute__((visibility("default"))) int vorlanoProbeModule() { return 42; }
