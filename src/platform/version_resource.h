#pragma once

#include <optional>
#include <string>

namespace platform {

// The texts of the running program's version resource that the module needs,
// in UTF-8. Windows only; free of Qt, like the resource itself.
struct VersionResource
{
    std::string companyName;
    std::string productName;
    std::string productVersion; // version, "+", build number
};

// None when the program carries no version resource (or on other systems).
std::optional<VersionResource> readProgramVersionResource();

} // namespace platform
