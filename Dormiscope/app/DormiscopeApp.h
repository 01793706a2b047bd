#pragma once

namespace Dormiscope {

/// The application: builds the model and its scenes, then runs the event loop until quit.
int runApplication(int argc, char** argv);

}  // namespace Dormiscope
