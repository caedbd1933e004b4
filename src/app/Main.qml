import Zuvex

// The interface root as the entry point mounts it, with the process's one
// locale holder.
MyApp {
    localeProvider: LocaleProvider
}
