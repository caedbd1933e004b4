#include "platform/version_info.h"

#include "platform/version_resource.h"

namespace platform {

QString productVersion()
{
    // On Windows the program's version resource is the one source, so the
    // module and the file properties never disagree.
    if (const auto resource = readProgramVersionResource(); resource && !resource->productVersion.empty())
        return QString::fromStdString(resource->productVersion);
    return QStringLiteral(ZUVEX_VERSION "+" ZUVEX_BUILD_NUMBER);
}

} // namespace platform
