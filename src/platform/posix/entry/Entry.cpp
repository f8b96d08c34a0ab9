#include "app/Main.h"

int main() { return cofrix::app::Main(); }
