// The floor of the start-up benchmark: a C++ program that only starts and exits.
int main() { return 0; }
