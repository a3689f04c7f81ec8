#include <cstdio>

#include "app/app.h"

int main(int argc, char** argv) {
  return vel3::app::RunVel3(argc, argv, [](vel3::machine::Machine&) {
    // The magazine runs here once it is part of the build.
    std::fputs("vel3: the magazine is not part of this build yet\n", stderr);
    return 1;
  });
}
