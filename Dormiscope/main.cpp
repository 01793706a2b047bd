// Dormiscope: the tray application. Takes no arguments of its own.

#include "Dormiscope/app/RunApplication.h"

int main(int argc, char** argv) {
    return Dormiscope::runApplication(argc, argv);
}
