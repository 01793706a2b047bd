#pragma once

namespace Dormiscope {

/// The application: builds it with the system's services and those of the platform it is built
/// for, then runs the event loop until quit.
int runApplication(int argc, char** argv);

}  // namespace Dormiscope
