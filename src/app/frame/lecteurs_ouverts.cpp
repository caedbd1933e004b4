/*
 * Keeps one process-wide count without locking, raised and lowered by EcranLecteur's constructor
 * and destructor.
 */
#include "frame/lecteurs_ouverts.h"

namespace {

int g_count = 0;

} // namespace

int LecteursOuverts::nombre()
{
    return g_count;
}

void LecteursOuverts::ajouter()
{
    ++g_count;
}

void LecteursOuverts::retirer()
{
    if (g_count > 0)
        --g_count;
}

void LecteursOuverts::resetForTests()
{
    g_count = 0;
}
