#pragma once

namespace cofrix::app {

// The program's entry procedure; returns the process exit code.
int Main();

}  // namespace cofrix::app
