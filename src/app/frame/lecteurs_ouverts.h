#pragma once

// How many player views exist. A player view counts itself in when its state
// is set up and out when it is torn down; the window's close handling reads
// the count to turn a close request into a back action while one is open.
// Interface thread only.
class LecteursOuverts
{
public:
    static int nombre();
    static void ajouter();
    // Never below 0, even for a tear-down without a matching set-up.
    static void retirer();
    static void resetForTests();
};

// Mixed into a player view's state (as a base, so it is built before the
// state's own members and set-up, and torn down after them): the view is
// counted for as long as it exists.
class EcranLecteur
{
protected:
    EcranLecteur() { LecteursOuverts::ajouter(); }
    ~EcranLecteur() { LecteursOuverts::retirer(); }

public:
    EcranLecteur(const EcranLecteur &) = delete;
    EcranLecteur &operator=(const EcranLecteur &) = delete;
};
