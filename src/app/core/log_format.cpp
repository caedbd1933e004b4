#include "core/log_format.h"

#include <QtGlobal>

void installLogFormat()
{
    qSetMessagePattern(QStringLiteral("%{message}"));
}
