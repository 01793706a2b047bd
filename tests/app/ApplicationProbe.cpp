// The application's entry as it ships, with the desktop services that do nothing, built into the
// fixture bundle: its log read runs the bundle's helper, and the helper the fixture's power-log
// command.

#include "Dormiscope/app/RunApplication.h"

int main(int argc, char** argv) {
    return Dormiscope::runApplication(argc, argv);
}
