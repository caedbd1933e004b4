#pragma once

#include <QString>

#include <chrono>

// libmpv, opened at run time rather than by the dynamic linker: with its
// two hundred dependencies its loading and symbol binding take some 60 ms,
// which would otherwise come before the window's first frame. The module
// defines the libmpv functions it calls (same names and signatures as the
// library's headers); each forwards to the library, loading it on first use
// if the background load has not already done so. Without the library, or
// with one of another API generation, mpv_create answers null and every
// other call fails as libmpv fails a call without an engine.
class MpvLibrary
{
public:
    // Loads the library once per process (later calls wait for the first
    // one); true when it is there and speaks this API generation.
    static bool charger();
    // Starts charger() on a thread of its own and returns at once; the
    // thread waits for greenLight() first, or `attenteMax` at most. Loading
    // holds the dynamic loader's lock, which the window's set-up and the
    // interface root's plug-ins need until the root's first frame is drawn.
    static void preloadInBackground(std::chrono::milliseconds attenteMax);
    // The interface root's first frame is drawn: the background load may
    // start.
    static void greenLight();
    // charger(), but after a background load if one was started, rather
    // than loading at once beside the interface's start.
    static bool waitLoaded();
    // Why charger() failed; empty when it did not.
    static QString loadError();
};
