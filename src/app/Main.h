#pragma once
#include "forms/Renderer.h"

namespace cofrix::app {

// The program's entry procedure; returns the process exit code. The entry point hands it
// the system's way of showing windows to a person.
int Main(const forms::UserRendererFactory& createUserRenderer);

}  // namespace cofrix::app
