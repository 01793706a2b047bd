#pragma once

#include <string>
#include <string_view>

namespace DormiscopeCore {

/// The key under which an assertion is filed as one holder: the process that holds it, except for
/// the scheduler daemon "dasd", whose assertions run work on behalf of others and are named
/// "DASActivity…:<activity>". For those the key is the text after the name's last ":", as it
/// stands (possibly empty). The live status and the log analysis both file by this key.
std::string holderKey(std::string_view process, std::string_view assertionName);

}  // namespace DormiscopeCore
