#include "platform/version_info.h"

namespace platform {

QString productVersion()
{
    return QStringLiteral(ZUVEX_VERSION "+" ZUVEX_BUILD_NUMBER);
}

} // namespace platform
