#include "frame/lecteurs_ouverts.h"

namespace {

int g_nombre = 0;

} // namespace

int LecteursOuverts::nombre()
{
    return g_nombre;
}

void LecteursOuverts::ajouter()
{
    ++g_nombre;
}

void LecteursOuverts::retirer()
{
    if (g_nombre > 0)
        --g_nombre;
}

void LecteursOuverts::resetForTests()
{
    g_nombre = 0;
}
