#include "core/platform_info.h"

#include "utils/device_type.h"

#include <QSysInfo>

namespace {

// The system the program runs on, by the names the desktop builds use.
QString systemName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("linux");
#else
    return QSysInfo::kernelType();
#endif
}

} // namespace

QString PlatformInfo::resume()
{
    // The system and the TV flag vary; the rest describes the desktop build,
    // which has no phone form, no cloud sign-in and no push messages.
    return QStringLiteral("PlatformInfo: os=") + systemName() + QStringLiteral(" phone=false tv=")
           + (DeviceType::isTv() ? QStringLiteral("true") : QStringLiteral("false"))
           + QStringLiteral(" desktop=true firebase=false push=false");
}
