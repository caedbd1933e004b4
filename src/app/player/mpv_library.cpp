/*
 * Opens libmpv at run time and defines the mpv_* C functions itself, as forwarders through a table
 * of resolved pointers, so that callers use the ordinary mpv headers without linking to the
 * library. Each forwarder first asks charger(), which runs loadOnce() a single time per process,
 * so the first call may be the one that loads. After a failed load the forwarders answer with an
 * error code, null, zero or an empty event, or do nothing. preloadInBackground() can move the load
 * to a thread held back until greenLight() or a time limit, and waitLoaded() waits for that
 * thread.
 */
#include "player/mpv_library.h"

#include <QString>
#include <dlfcn.h>
#include <mpv/client.h>
#include <mpv/render.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace {

// The single list behind both the table's fields and the symbol lookups. A new function needs a
// line here and a forwarder below; each name is required, so a library lacking one is refused as a
// whole.
#define ZUVEX_MPV_FUNCTIONS(X)                                                                                         \
    X(mpv_client_api_version)                                                                                          \
    X(mpv_error_string)                                                                                                \
    X(mpv_free)                                                                                                        \
    X(mpv_create)                                                                                                      \
    X(mpv_create_client)                                                                                               \
    X(mpv_initialize)                                                                                                  \
    X(mpv_destroy)                                                                                                     \
    X(mpv_terminate_destroy)                                                                                           \
    X(mpv_set_option_string)                                                                                           \
    X(mpv_command)                                                                                                     \
    X(mpv_command_async)                                                                                               \
    X(mpv_set_property_async)                                                                                          \
    X(mpv_get_property_string)                                                                                         \
    X(mpv_observe_property)                                                                                            \
    X(mpv_request_log_messages)                                                                                        \
    X(mpv_wait_event)                                                                                                  \
    X(mpv_set_wakeup_callback)                                                                                         \
    X(mpv_hook_add)                                                                                                    \
    X(mpv_hook_continue)                                                                                               \
    X(mpv_render_context_create)                                                                                       \
    X(mpv_render_context_set_update_callback)                                                                          \
    X(mpv_render_context_update)                                                                                       \
    X(mpv_render_context_render)                                                                                       \
    X(mpv_render_context_free)

struct Functions
{
// The field takes its type from the header's declaration, so a forwarder passing wrong arguments
// does not compile. The "::" picks the global function over the field of the same name.
#define ZUVEX_MPV_POINTER(name) decltype(&::name) name = nullptr;
    ZUVEX_MPV_FUNCTIONS(ZUVEX_MPV_POINTER)
#undef ZUVEX_MPV_POINTER
};

// Stays all null unless the load passes every check.
Functions g_functions;
// Written once, inside the once-only load: every caller reads it after
// std::call_once, which orders the write before the read.
bool g_loaded = false;
std::once_flag g_once;
// Empty after a successful load. Written only by loadOnce(), so read it after charger().
QString g_error;

// Three checks in turn: the file opens, every symbol is found, the API generation matches. A
// failure returns normally, which uses up the once flag: the load is not tried again in this
// process.
void loadOnce()
{
    // The file name's number follows the API generation (libmpv.so.2 for
    // the 2.x API these headers describe). The library is never unloaded:
    // engines may still be shutting down on other threads at exit. It is
    // opened with the C library rather than QLibrary, as the load may still
    // run on its own thread while a short-lived process exits and must not
    // touch Qt's global state then.
    constexpr unsigned long generation = MPV_CLIENT_API_VERSION >> 16;
    // The version holds the major number above its low 16 bits: 2.3 is 0x20003, which gives 2 and
    // "libmpv.so.2".
    const std::string fichier = "libmpv.so." + std::to_string(generation);
    // RTLD_LOCAL keeps the library's names, the same as the forwarders' below, out of the global
    // symbol lookup.
    void *bibliotheque = dlopen(fichier.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!bibliotheque) {
        // Read at once, as a later dl call replaces the message; it can be null.
        const char *raison = dlerror();
        g_error
            = QStringLiteral("libmpv introuvable (") + QString::fromLocal8Bit(raison ? raison : "?") + QLatin1Char(')');
        return;
    }
    // Filled aside and copied to g_functions only at the end, so a partly resolved table is never
    // used.
    Functions fonctions;
    QString manquante;
// Looking the name up in the library's handle finds its own function, not the forwarder of the
// same name. Only the first missing name is kept for the message.
#define ZUVEX_MPV_RESOLVE(name)                                                                                        \
    fonctions.name = reinterpret_cast<decltype(&::name)>(dlsym(bibliotheque, #name));                                  \
    if (!fonctions.name && manquante.isEmpty())                                                                        \
        manquante = QStringLiteral(#name);
    ZUVEX_MPV_FUNCTIONS(ZUVEX_MPV_RESOLVE)
#undef ZUVEX_MPV_RESOLVE
    if (!manquante.isEmpty()) {
        g_error = QStringLiteral("libmpv sans ") + manquante;
        return;
    }
    // Called through the local table: the forwarder would enter charger() again from inside the
    // once-only load and never return.
    const unsigned long version = fonctions.mpv_client_api_version();
    // Only the major numbers must agree, so a differing minor is accepted. A library reporting
    // 0x1006D would be refused as "libmpv 1.109 incompatible".
    if ((version >> 16) != generation) {
        g_error = QStringLiteral("libmpv %1.%2 incompatible").arg(version >> 16).arg(version & 0xffff);
        return;
    }
    g_functions = fonctions;
    g_loaded = true;
}

// All zero, which makes its event_id MPV_EVENT_NONE: a loop that drains events until that one ends
// at once.
mpv_event g_noEvent {};

// The background load: it waits for the first frame, and the boot step
// waits for it.
std::mutex g_preloadMutex;
// Serves two waits, for the green light and for the end of the load, hence notify_all() on both
// sides.
std::condition_variable g_changed;
bool g_feuVert = false;
bool g_preloadStarted = false;
bool g_preloadDone = false;

} // namespace

// Callers arriving during the load block until it ends; later ones only read the result.
bool MpvLibrary::charger()
{
    std::call_once(g_once, loadOnce);
    return g_loaded;
}

void MpvLibrary::preloadInBackground(std::chrono::milliseconds attenteMax)
{
    {
        // Tested and set under one lock, so concurrent calls start one thread, and a waitLoaded()
        // made just after already knows to wait.
        std::lock_guard guard(g_preloadMutex);
        if (g_preloadStarted)
            return;
        g_preloadStarted = true;
    }
    // The limit is captured by value because the detached thread outlives this call.
    std::thread([attenteMax] {
        {
            std::unique_lock guard(g_preloadMutex);
            // The load goes ahead on the green light or at the time limit alike, so the result is
            // not looked at. A light given earlier means no wait.
            g_changed.wait_for(guard, attenteMax, [] { return g_feuVert; });
        }
        // Run without the mutex, so that greenLight() and other callers are not held up by a slow
        // load.
        charger();
        {
            std::lock_guard guard(g_preloadMutex);
            // Set after a failed load too, or waitLoaded() would wait forever; the outcome itself
            // comes from charger().
            g_preloadDone = true;
        }
        g_changed.notify_all();
    }).detach();
}

void MpvLibrary::greenLight()
{
    {
        // Changed under the mutex so that the thread cannot miss it between testing the flag and
        // going to sleep. It is never cleared.
        std::lock_guard guard(g_preloadMutex);
        g_feuVert = true;
    }
    g_changed.notify_all();
}

bool MpvLibrary::waitLoaded()
{
    {
        // Without a preload the load happens on the calling thread, below. With one, this can last
        // the whole time limit plus the load if greenLight() has not been called.
        std::unique_lock guard(g_preloadMutex);
        if (g_preloadStarted)
            g_changed.wait(guard, [] { return g_preloadDone; });
    }
    return charger();
}

QString MpvLibrary::loadError()
{
    // Makes sure the load has been tried, so an empty answer means success.
    charger();
    return g_error;
}

// The library's functions, as its headers declare them. Only mpv_create
// and mpv_render_context_create can make the handles the others take, so
// without the library those others are never reached with a real handle.
extern "C" {

unsigned long mpv_client_api_version(void) { return MpvLibrary::charger() ? g_functions.mpv_client_api_version() : 0; }

const char *mpv_error_string(int error)
{
    return MpvLibrary::charger() ? g_functions.mpv_error_string(error) : "libmpv unavailable";
}

void mpv_free(void *data)
{
    // Strings from mpv_get_property_string() must come back here, to the library's own allocator.
    if (MpvLibrary::charger())
        g_functions.mpv_free(data);
}

mpv_handle *mpv_create(void) { return MpvLibrary::charger() ? g_functions.mpv_create() : nullptr; }

mpv_handle *mpv_create_client(mpv_handle *ctx, const char *name)
{
    return MpvLibrary::charger() ? g_functions.mpv_create_client(ctx, name) : nullptr;
}

int mpv_initialize(mpv_handle *ctx)
{
    // The error is negative like libmpv's others, so a caller's "< 0" test catches it.
    return MpvLibrary::charger() ? g_functions.mpv_initialize(ctx) : MPV_ERROR_UNINITIALIZED;
}

void mpv_destroy(mpv_handle *ctx)
{
    if (MpvLibrary::charger())
        g_functions.mpv_destroy(ctx);
}

void mpv_terminate_destroy(mpv_handle *ctx)
{
    if (MpvLibrary::charger())
        g_functions.mpv_terminate_destroy(ctx);
}

int mpv_set_option_string(mpv_handle *ctx, const char *name, const char *data)
{
    return MpvLibrary::charger() ? g_functions.mpv_set_option_string(ctx, name, data) : MPV_ERROR_UNINITIALIZED;
}

int mpv_command(mpv_handle *ctx, const char **args)
{
    return MpvLibrary::charger() ? g_functions.mpv_command(ctx, args) : MPV_ERROR_UNINITIALIZED;
}

int mpv_command_async(mpv_handle *ctx, uint64_t reply_userdata, const char **args)
{
    // On the error no request was queued, so no reply event will follow.
    return MpvLibrary::charger() ? g_functions.mpv_command_async(ctx, reply_userdata, args) : MPV_ERROR_UNINITIALIZED;
}

int mpv_set_property_async(mpv_handle *ctx, uint64_t reply_userdata, const char *name, mpv_format format, void *data)
{
    return MpvLibrary::charger() ? g_functions.mpv_set_property_async(ctx, reply_userdata, name, format, data)
                                 : MPV_ERROR_UNINITIALIZED;
}

char *mpv_get_property_string(mpv_handle *ctx, const char *name)
{
    return MpvLibrary::charger() ? g_functions.mpv_get_property_string(ctx, name) : nullptr;
}

int mpv_observe_property(mpv_handle *mpv, uint64_t reply_userdata, const char *name, mpv_format format)
{
    return MpvLibrary::charger() ? g_functions.mpv_observe_property(mpv, reply_userdata, name, format)
                                 : MPV_ERROR_UNINITIALIZED;
}

int mpv_request_log_messages(mpv_handle *ctx, const char *min_level)
{
    return MpvLibrary::charger() ? g_functions.mpv_request_log_messages(ctx, min_level) : MPV_ERROR_UNINITIALIZED;
}

mpv_event *mpv_wait_event(mpv_handle *ctx, double timeout)
{
    // Without the library this returns at once, whatever the timeout.
    return MpvLibrary::charger() ? g_functions.mpv_wait_event(ctx, timeout) : &g_noEvent;
}

void mpv_set_wakeup_callback(mpv_handle *ctx, void (*cb)(void *d), void *d)
{
    if (MpvLibrary::charger())
        g_functions.mpv_set_wakeup_callback(ctx, cb, d);
}

int mpv_hook_add(mpv_handle *ctx, uint64_t reply_userdata, const char *name, int priority)
{
    return MpvLibrary::charger() ? g_functions.mpv_hook_add(ctx, reply_userdata, name, priority)
                                 : MPV_ERROR_UNINITIALIZED;
}

int mpv_hook_continue(mpv_handle *ctx, uint64_t id)
{
    // The id is the one carried by the hook event, not the reply_userdata given to mpv_hook_add().
    return MpvLibrary::charger() ? g_functions.mpv_hook_continue(ctx, id) : MPV_ERROR_UNINITIALIZED;
}

int mpv_render_context_create(mpv_render_context **res, mpv_handle *mpv, mpv_render_param *params)
{
    // Without the library *res is left untouched, so go by the returned code.
    return MpvLibrary::charger() ? g_functions.mpv_render_context_create(res, mpv, params) : MPV_ERROR_UNINITIALIZED;
}

void mpv_render_context_set_update_callback(mpv_render_context *ctx, mpv_render_update_fn callback, void *callback_ctx)
{
    if (MpvLibrary::charger())
        g_functions.mpv_render_context_set_update_callback(ctx, callback, callback_ctx);
}

uint64_t mpv_render_context_update(mpv_render_context *ctx)
{
    // Zero means no update flag is set: no new frame to draw.
    return MpvLibrary::charger() ? g_functions.mpv_render_context_update(ctx) : 0;
}

int mpv_render_context_render(mpv_render_context *ctx, mpv_render_param *params)
{
    return MpvLibrary::charger() ? g_functions.mpv_render_context_render(ctx, params) : MPV_ERROR_UNINITIALIZED;
}

void mpv_render_context_free(mpv_render_context *ctx)
{
    // libmpv wants the render context freed before the player it was made from is destroyed.
    if (MpvLibrary::charger())
        g_functions.mpv_render_context_free(ctx);
}

} // extern "C"
