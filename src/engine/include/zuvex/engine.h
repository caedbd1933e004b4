/* The embedding library's C API: what a host program needs to start the
 * interface engine, and what a native plug-in needs to answer the module.
 * No Qt type crosses this header, so the host stays free of Qt. */
#pragma once

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#  if defined(ZUVEX_ENGINE_BUILD)
#    define ZX_ENGINE_API __declspec(dllexport)
#  else
#    define ZX_ENGINE_API __declspec(dllimport)
#  endif
#else
#  define ZX_ENGINE_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ZxEngine ZxEngine;
typedef struct ZxRegistrar ZxRegistrar;
typedef struct ZxReply ZxReply;

/* What the engine is started with. Paths may be relative to the program's
 * own folder; the host resolves them before it calls the engine. */
typedef struct ZxEngineProject {
    const char *assets_path;      /* asset folder inside "data" */
    const char *icu_data_path;    /* "data/icudtl.dat" (unused when ICU comes from the system) */
    const char *module_path;      /* the application module */
    const char *entrypoint;       /* NULL or "": the module's default entry point */
    int argc;                     /* entry-point arguments, UTF-8, program path excluded */
    const char *const *argv;
} ZxEngineProject;

/* Creates the engine and runs the module's entry point. Returns NULL and
 * writes the reason on standard error when the module or its entry point
 * cannot be loaded. */
ZX_ENGINE_API ZxEngine *zx_engine_create(const ZxEngineProject *project);

/* Creates the engine's view at a size in physical pixels. The view stays
 * hidden until zx_engine_reveal (on Windows, until the host shows the window
 * it puts the view in). Returns 0 on failure, and then writes
 * "Failed to create view controller." on standard error; given no engine
 * (zx_engine_create failed), it fails that way too. */
ZX_ENGINE_API int zx_engine_create_view(ZxEngine *engine, int width, int height);

/* The view's native window handle (an X11 window id or an HWND). */
ZX_ENGINE_API uintptr_t zx_engine_view_native_handle(ZxEngine *engine);

typedef void (*ZxFrameCallback)(void *user_data);
/* Called once, on the interface thread, after the engine has drawn its next frame. */
ZX_ENGINE_API void zx_engine_set_next_frame_callback(ZxEngine *engine, ZxFrameCallback callback, void *user_data);
ZX_ENGINE_API void zx_engine_force_redraw(ZxEngine *engine);
/* Shows the view's window; answers whether it was visible before. */
ZX_ENGINE_API int zx_engine_reveal(ZxEngine *engine);

/* Runs the interface event loop until the view's window is closed. Returns
 * the loop's exit code. */
ZX_ENGINE_API int zx_engine_run(ZxEngine *engine);

/* Shuts the engine down: the module, the view and the plug-ins. */
ZX_ENGINE_API void zx_engine_destroy(ZxEngine *engine);

#if defined(_WIN32)
/* ---- Windows: the host owns the top-level window and the message loop ---- */

/* The DPI of a monitor (an HMONITOR). */
ZX_ENGINE_API unsigned zx_monitor_dpi(void *monitor);

/* The engine's own output follows the process's standard streams again,
 * after the host has redirected them (a console opened for a debugger). */
ZX_ENGINE_API void zx_resync_output_streams(void);

/* Offers a message of the host's top-level window (an HWND) to the engine
 * and its plug-ins before the host handles it. Returns 1 and sets *result
 * when the message was consumed; 0 when the host should handle it. */
ZX_ENGINE_API int zx_engine_handle_top_level_message(ZxEngine *engine, void *window, unsigned message,
                                                     uintptr_t wparam, intptr_t lparam, intptr_t *result);

/* Re-reads the installed fonts (the host saw WM_FONTCHANGE). */
ZX_ENGINE_API void zx_engine_reload_system_fonts(ZxEngine *engine);
#endif

/* ---- plug-ins ---- */

/* Channel messages carry one CBOR value each (maps, lists, text, integers,
 * doubles, booleans, null, bytes). */
typedef void (*ZxMethodHandler)(void *user_data, const char *method,
                                const uint8_t *args, size_t args_size, ZxReply *reply);

ZX_ENGINE_API ZxRegistrar *zx_engine_registrar(ZxEngine *engine, const char *plugin_name);
ZX_ENGINE_API ZxEngine *zx_registrar_engine(ZxRegistrar *registrar);
/* The view's window as the engine sees it (a QWindow pointer on the Qt engine). */
ZX_ENGINE_API void *zx_registrar_view(ZxRegistrar *registrar);

/* Installs (or, with a NULL handler, removes) the handler of a named channel. */
ZX_ENGINE_API void zx_registrar_set_method_handler(ZxRegistrar *registrar, const char *channel,
                                                   ZxMethodHandler handler, void *user_data);

/* Answers a call exactly once, from the interface thread. The reply handle
 * is released by the answer. */
ZX_ENGINE_API void zx_reply_success(ZxReply *reply, const uint8_t *result, size_t result_size);
ZX_ENGINE_API void zx_reply_error(ZxReply *reply, const char *code, const char *message);
ZX_ENGINE_API void zx_reply_not_implemented(ZxReply *reply);

/* Sends an event from a plug-in to the module on a named channel. */
ZX_ENGINE_API void zx_registrar_send_event(ZxRegistrar *registrar, const char *channel, const char *method,
                                           const uint8_t *args, size_t args_size);

typedef void (*ZxPluginRegister)(ZxRegistrar *registrar);

#ifdef __cplusplus
}
#endif
