#include "screens/player/pip_service.h"

QCoro::Task<> PipService::autoriser(bool)
{
    co_return;
}

QCoro::Task<> PipService::entrer()
{
    co_return;
}
