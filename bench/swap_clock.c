/* A buffer-swap clock preloaded into any SDL2 game (tools/compare_peer.sh builds and uses it), so
 * two different games are timed the same way: a frame is the interval between two swaps.
 *
 *   SWAPCLOCK_OUT        file the one-line report is written to (required)
 *   SWAPCLOCK_START_NS   CLOCK_REALTIME at launch in ns, for the time to the first swap (optional)
 *   SWAPCLOCK_WARMUP_S   seconds after the first swap that are not counted (default 5)
 *   SWAPCLOCK_STALL_S    a gap between swaps this long in the warm-up (a level still loading)
 *                        starts the warm-up again from that swap (default 0.5)
 *   SWAPCLOCK_MEASURE_S  seconds counted after the warm-up; then the report and exit (default 10)
 *
 * The report: "frames F seconds S fps X p99_ms P first_ms T peak_mb M cpu_ms C", C the processor
 * time of all the game's threads per counted frame (steadier than the fps on a busy machine, and
 * what a frame costs on fewer cores). The process ends itself
 * once it is written, so a game with no frame limit of its own stops at the same point; a game
 * that quits sooner reports what it counted. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Window SDL_Window;
typedef void (*SwapFn)(SDL_Window*);

/* Only the pages written are resident, so the unused rest does not count as the game's memory. */
enum { kMaxIntervals = 1 << 20 };
static float intervals[kMaxIntervals];
static int counted;
static double cpuAtMeasure = -1;
static double firstSwap = -1, measureFrom, measureUntil, lastSwap, startedAt = -1, warmup, measure, stall;

static double nowSeconds(clockid_t clock) {
    struct timespec t;
    clock_gettime(clock, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static double envNumber(const char* name, double fallback) {
    const char* v = getenv(name);
    char* end = NULL;
    const double s = v ? strtod(v, &end) : fallback;
    if (v && (end == v || *end != '\0' || s < 0)) {
        fprintf(stderr, "swap_clock: %s=%s is not a number\n", name, v);
        _exit(2);
    }
    return s;
}

static double peakResidentMegabytes(void) {
    FILE* f = fopen("/proc/self/status", "r");
    char line[256];
    double kb = 0;
    while (f && fgets(line, sizeof line, f))
        if (strncmp(line, "VmHWM:", 6) == 0) kb = atof(line + 6);
    if (f) fclose(f);
    return kb / 1024.0;
}

static int byValue(const void* a, const void* b) {
    const float x = *(const float*)a, y = *(const float*)b;
    return (x > y) - (x < y);
}

/* Processor seconds of every thread of the process so far. */
static double processCpuSeconds(void) { return nowSeconds(CLOCK_PROCESS_CPUTIME_ID); }

static int reported;

static void writeReport(void) {
    reported = 1;
    const char* out = getenv("SWAPCLOCK_OUT");
    FILE* f = out ? fopen(out, "w") : NULL;
    if (!f) {
        fprintf(stderr, "swap_clock: cannot write the report to %s\n", out ? out : "(SWAPCLOCK_OUT unset)");
        _exit(2);
    }
    const double seconds = lastSwap - measureFrom;
    qsort(intervals, (size_t)counted, sizeof intervals[0], byValue);
    const int at = (int)(0.99 * counted) < counted ? (int)(0.99 * counted) : counted - 1;
    const double cpu = cpuAtMeasure >= 0 && counted > 0 ? (processCpuSeconds() - cpuAtMeasure) * 1000.0 / counted : 0.0;
    fprintf(f, "frames %d seconds %.3f fps %.1f p99_ms %.2f first_ms %.1f peak_mb %.1f cpu_ms %.2f\n", counted,
            seconds, seconds > 0 ? counted / seconds : 0.0, counted > 0 ? intervals[at] * 1000.0 : 0.0,
            startedAt >= 0 ? (firstSwap - startedAt) * 1000.0 : -1.0, peakResidentMegabytes(), cpu);
    fclose(f);
}

/* A game that quits before the interval ends still reports the frames it had. */
__attribute__((destructor)) static void reportAtExit(void) {
    if (!reported && firstSwap >= 0) writeReport();
}

void SDL_GL_SwapWindow(SDL_Window* window) {
    static SwapFn realSwap;
    if (!realSwap) {
        realSwap = (SwapFn)dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
        if (!realSwap) {
            fprintf(stderr, "swap_clock: no SDL_GL_SwapWindow behind the preload\n");
            _exit(2);
        }
    }
    realSwap(window);
    const double now = nowSeconds(CLOCK_MONOTONIC);
    const int first = firstSwap < 0;
    if (first) {
        firstSwap = now;
        const double launchNs = envNumber("SWAPCLOCK_START_NS", -1);
        /* The launch clock is wall time; turn it into the same monotonic clock as the swaps. */
        if (launchNs >= 0) startedAt = now - (nowSeconds(CLOCK_REALTIME) - launchNs * 1e-9);
        warmup = envNumber("SWAPCLOCK_WARMUP_S", 5);
        measure = envNumber("SWAPCLOCK_MEASURE_S", 10);
        stall = envNumber("SWAPCLOCK_STALL_S", 0.5);
    }
    if (first || (now < measureFrom && now - lastSwap >= stall)) {
        measureFrom = now + warmup;
        measureUntil = measureFrom + measure;
    } else if (now > measureFrom && lastSwap >= measureFrom && counted < kMaxIntervals) {
        intervals[counted++] = (float)(now - lastSwap);
    }
    /* The first counted interval starts at the first swap after the warm-up. */
    if (now >= measureFrom && lastSwap < measureFrom) {
        measureFrom = now;
        cpuAtMeasure = processCpuSeconds();
    }
    lastSwap = now;
    if (now >= measureUntil) {
        writeReport();
        /* Straight out: the measured frames are done, and game shutdown has nothing to add. */
        _exit(0);
    }
}
