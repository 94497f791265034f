#include "console/run_control.h"

int main(int argc, char** argv) { benchmk::console::ProgramStart(argc, argv); }
