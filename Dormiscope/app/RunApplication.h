#pragma once

namespace Dormiscope {

/// The application: builds it with the system's services and those of the platform it is built
/// for, then runs the event loop until quit, by its Quit item or by SIGTERM, SIGINT or SIGHUP.
/// Then it ends its log read's helper and waits for the reads still running, each a bounded time,
/// and returns the status to exit with; when a read outlasts the wait, the program ends there with
/// that status instead (`MenuModel::waitForReadsAtExit`).
int runApplication(int argc, char** argv);

}  // namespace Dormiscope
