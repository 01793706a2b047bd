/*
 * Chooses the key an assertion is filed under, from its process and its assertion name.
 */
#include "DormiscopeCore/report/HolderKey.h"

namespace DormiscopeCore {

std::string holderKey(std::string_view process, std::string_view assertionName) {
    if (process == "dasd" && assertionName.starts_with("DASActivity")) {
        const auto colon = assertionName.rfind(':');
        // Example: "DASActivity:a:b" yields "b"; a name with no colon falls back to "dasd".
        if (colon != std::string_view::npos) return std::string(assertionName.substr(colon + 1));
    }
    return std::string(process);
}

}  // namespace DormiscopeCore
