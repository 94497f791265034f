/*
 * Hands RunSpeedTest to ProgramStart; if that call returns, main yields 0.
 */
#include "console/run/run_control.h"
#include "driver/run_sequence.h"

int main(int argc, char** argv) {
  benchmk::console::ProgramStart(argc, argv, benchmk::driver::RunSpeedTest);
}
