// Preloaded into a program by bench_startup: at the program's first presented window frame
// (SDL_RenderPresent, SDL_UpdateWindowSurface or SDL_GL_SwapWindow) it writes the time
// (CLOCK_MONOTONIC, ns) and the peak resident size so far to FIRST_FRAME_OUT and ends the
// process, so "process start to first frame" is measured the same way for any SDL program.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Window SDL_Window;
typedef struct SDL_Renderer SDL_Renderer;

static void first_frame(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    const char* path = getenv("FIRST_FRAME_OUT");
    FILE* out = path ? fopen(path, "w") : NULL;
    if (out) {
        fprintf(out, "%lld %ld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec, usage.ru_maxrss);
        fclose(out);
    }
    _exit(0);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    void (*real)(SDL_Renderer*) = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    first_frame();
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
    int (*real)(SDL_Window*) = (int (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    real(window);
    first_frame();
    return 0;
}

void SDL_GL_SwapWindow(SDL_Window* window) {
    void (*real)(SDL_Window*) = (void (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real(window);
    first_frame();
}
