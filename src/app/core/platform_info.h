#pragma once

#include <QString>

// The one-line platform summary written to the log at start-up.
class PlatformInfo
{
public:
    static QString resume();
};
