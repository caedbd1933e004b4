#pragma once

#include <QString>

namespace platform {

// The application's version text: version, "+", build number ("1.0.0+1").
QString productVersion();

} // namespace platform
