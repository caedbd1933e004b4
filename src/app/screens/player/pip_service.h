#pragma once

#include <QCoroTask>

// Picture-in-picture does not exist on the desktop: asking for it completes
// at once and changes nothing.
class PipService
{
public:
    static QCoro::Task<> autoriser(bool allowed);
    static QCoro::Task<> entrer();
    static bool enPip() { return false; }
};
