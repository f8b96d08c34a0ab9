// A library that a test puts where a program without administrator rights could put one:
// beside the test program. Loading it is all it is for.
extern "C" __declspec(dllexport) int cofrix_planted() { return 1; }
