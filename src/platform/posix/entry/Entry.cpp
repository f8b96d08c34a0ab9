#include "app/Main.h"
#include "platform/posix/PosixSystemInfo.h"

int main(int argc, char** argv) {
  cofrix::platform::posix::SetCommandLine(argc, argv);
  return cofrix::app::Main();
}
