#include "core/platform_info.h"

#include "utils/device_type.h"

QString PlatformInfo::resume()
{
    // Only the TV flag varies; the rest describes the desktop build, which
    // has no phone form, no cloud sign-in and no push messages.
    return QStringLiteral("PlatformInfo: os=windows phone=false tv=")
           + (DeviceType::isTv() ? QStringLiteral("true") : QStringLiteral("false"))
           + QStringLiteral(" desktop=true firebase=false push=false");
}
