/* Preloaded by `make asan` only. SDL opens libdbus, the X11 extensions and the GL driver itself
 * and closes them at exit, before LeakSanitizer looks: their leaks are then reported from a
 * library without a name, which no suppression can match. Keeping every library loaded until
 * the process ends lets scripts/lsan-system.supp name the system library each leak belongs to. */
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
