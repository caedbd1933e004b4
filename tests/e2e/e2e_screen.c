/* The end-to-end roads' looks at the screen: a screenshot of the screen or
 * of a window kept as a PNM file, and the measures the roads take of it,
 * with the answers of the ImageMagick 6 commands they replace (Debian 12's
 * 6.9.11 Q16, named beside each measure) in a few milliseconds where each
 * of those commands took a few tenths of a second. e2e_screen_check.sh
 * holds the proof that the answers are the same.
 *
 *   e2e_screen grab WINDOW FILE
 *       "root" or a window id (import -window WINDOW), into FILE as a P6 PNM
 *   e2e_screen count FILE REGION MEASURE...
 *       the pixels of REGION where MEASURE holds
 *   e2e_screen mask FILE OUT MEASURE...
 *       OUT, a P5 PNM of FILE's size: white where MEASURE holds, else black
 *   e2e_screen changed A B FUZZ
 *       the pixels that differ, as compare -metric AE -fuzz FUZZ% A B null:
 *       prints them
 *   e2e_screen mean-below FILE REGION LIMIT
 *       1 when REGION's mean grey is below LIMIT, else 0; exit status 3 when
 *       it lies too near LIMIT to answer as ImageMagick would
 *
 * MEASURE: colour COLOUR FUZZ (COLOUR #RRGGBB, white or black; FUZZ in %),
 * vivid PERCENT, bright PERCENT, dark PERCENT. REGION: WxH+X+Y (a 0 size
 * is the whole width or height), or centre:P for the middle P % of both
 * sides. FILE: a P6 or P5 PNM of 8-bit samples. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <fcntl.h>
#include <math.h>
#include <setjmp.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>

/* ImageMagick's Q16 quantum: an 8-bit sample v is v * 257. */
#define QUANTUM_RANGE 65535.0
#define QUANTUM_SCALE (1.0 / 65535.0)

static const char *program = "e2e_screen";
static jmp_buf command_failed;

/* Ends the command under way, not the run. */
static void die(const char *format, const char *what)
{
    fprintf(stderr, "%s: ", program);
    fprintf(stderr, format, what);
    fputc('\n', stderr);
    longjmp(command_failed, 1);
}

/* An image of 8-bit samples, one (P5) or three (P6) to a pixel. */
struct image {
    int width, height, channels;
    const unsigned char *pixels;
};

static void read_image(const char *path, struct image *image)
{
    int fd = open(path, O_RDONLY);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || st.st_size < 16)
        die("cannot read %s", path);
    const unsigned char *data = mmap(NULL, (size_t)st.st_size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (data == MAP_FAILED)
        die("cannot read %s", path);
    char start[64] = {0}, magic[3] = {0};
    memcpy(start, data, sizeof start - 1 < (size_t)st.st_size ? sizeof start - 1 : (size_t)st.st_size);
    int width = 0, height = 0, maxval = 0, header = 0;
    if (sscanf(start, "%2s %d %d %d%n", magic, &width, &height, &maxval, &header) != 4
        || (strcmp(magic, "P6") != 0 && strcmp(magic, "P5") != 0) || maxval != 255 || width <= 0 || height <= 0)
        die("%s is not a PNM file of 8-bit samples", path);
    image->channels = magic[1] == '6' ? 3 : 1;
    /* One whitespace byte ends the header. */
    header += 1;
    if ((long long)st.st_size < header + (long long)width * height * image->channels)
        die("%s is cut short", path);
    image->width = width;
    image->height = height;
    image->pixels = data + header;
}

static void pixel_at(const struct image *image, int x, int y, int rgb[3])
{
    const unsigned char *p = image->pixels + ((size_t)y * image->width + x) * image->channels;
    for (int c = 0; c < 3; c++)
        rgb[c] = p[image->channels == 3 ? c : 0];
}

struct region {
    int x, y, width, height;
};

/* -crop GEOMETRY +repage, or -gravity center -crop P%xP%+0+0 for centre:P:
 * the part of the region inside the image. */
static void parse_region(const char *text, const struct image *image, struct region *region)
{
    int width, height, x, y, end = 0;
    double percent;
    if (sscanf(text, "centre:%lf%n", &percent, &end) == 1 && text[end] == '\0') {
        width = (int)floor(percent * image->width / 100.0 + 0.5);
        height = (int)floor(percent * image->height / 100.0 + 0.5);
        x = image->width / 2 - width / 2;
        y = image->height / 2 - height / 2;
    } else if (sscanf(text, "%dx%d+%d+%d%n", &width, &height, &x, &y, &end) == 4 && text[end] == '\0' && width >= 0
               && height >= 0 && x >= 0 && y >= 0) {
        if (width == 0)
            width = image->width;
        if (height == 0)
            height = image->height;
    } else {
        die("not a region: %s", text);
    }
    if (x >= image->width || y >= image->height || width <= 0 || height <= 0)
        die("the region %s lies outside the image", text);
    region->x = x;
    region->y = y;
    region->width = x + width > image->width ? image->width - x : width;
    region->height = y + height > image->height ? image->height - y : height;
}

/* -threshold P%: above P % of QuantumRange + 1, strictly. */
static double threshold_of(const char *text)
{
    char *end;
    double percent = strtod(text, &end);
    if (end == text || *end != '\0')
        die("not a percentage: %s", text);
    return percent / 100.0 * (QUANTUM_RANGE + 1.0);
}

static int clamp_to_quantum(double value)
{
    if (value <= 0.0)
        return 0;
    if (value >= QUANTUM_RANGE)
        return (int)QUANTUM_RANGE;
    return (int)(value + 0.5);
}

/* -colorspace Gray: Rec. 709 luma of the Q16 samples, rounded to a quantum. */
static int grey_of(const int rgb[3])
{
    return clamp_to_quantum(0.212656 * (257.0 * rgb[0]) + 0.715158 * (257.0 * rgb[1]) + 0.072186 * (257.0 * rgb[2]));
}

enum measure_kind { COLOUR, VIVID, BRIGHT, DARK };

struct measure {
    enum measure_kind kind;
    int colour[3];
    double fuzz_bound; /* COLOUR: the largest squared distance that matches */
    int black_matches; /* COLOUR: the pixels blacked out match again */
    double threshold;  /* VIVID, BRIGHT, DARK */
};

static int parse_colour(const char *text, int rgb[3])
{
    unsigned value;
    int end = 0;
    if (strcmp(text, "white") == 0)
        value = 0xFFFFFF;
    else if (strcmp(text, "black") == 0)
        value = 0;
    else if (!(sscanf(text, "#%6x%n", &value, &end) == 1 && end == 7 && text[7] == '\0'))
        return 0;
    rgb[0] = (int)(value >> 16) & 0xFF;
    rgb[1] = (int)(value >> 8) & 0xFF;
    rgb[2] = (int)value & 0xFF;
    return 1;
}

/* IsMagickColorSimilar between a pixel (fuzz of -fuzz FUZZ%) and a colour
 * given by name (no fuzz): the squared distance of the Q16 samples within
 * three times the squared fuzz. The Q16 differences are multiples of 257,
 * so the sum is exact as ImageMagick adds it. */
static int colour_similar(const int rgb[3], const struct measure *measure)
{
    double distance = 0.0;
    for (int c = 0; c < 3; c++) {
        double d = 257.0 * (rgb[c] - measure->colour[c]);
        distance += d * d;
    }
    return distance <= measure->fuzz_bound;
}

/* The measures' arguments from argv; returns how many it took. */
static int parse_measure(int argc, char **argv, struct measure *measure)
{
    if (argc >= 3 && strcmp(argv[0], "colour") == 0) {
        measure->kind = COLOUR;
        if (!parse_colour(argv[1], measure->colour))
            die("not a colour: %s", argv[1]);
        double fuzz = threshold_of(argv[2]);
        if (fuzz < M_SQRT1_2)
            fuzz = M_SQRT1_2;
        measure->fuzz_bound = fuzz * fuzz;
        measure->fuzz_bound *= 3.0;
        /* -fill black +opaque COLOUR -fill white -opaque COLOUR: the black
         * of the first pass is looked at by the second. */
        const int black[3] = {0, 0, 0};
        measure->black_matches = colour_similar(black, measure);
        return 3;
    }
    if (argc >= 2) {
        if (strcmp(argv[0], "vivid") == 0)
            measure->kind = VIVID;
        else if (strcmp(argv[0], "bright") == 0)
            measure->kind = BRIGHT;
        else if (strcmp(argv[0], "dark") == 0)
            measure->kind = DARK;
        else
            die("not a measure: %s", argv[0]);
        measure->threshold = threshold_of(argv[1]);
        return 2;
    }
    die("not a measure: %s", argc > 0 ? argv[0] : "(none)");
    return 0;
}

static int holds(const struct measure *measure, const int rgb[3])
{
    switch (measure->kind) {
    case COLOUR:
        /* -fill black -fuzz F +opaque C -fill white -opaque C */
        return colour_similar(rgb, measure) || measure->black_matches;
    case VIVID: {
        /* -colorspace HCL -channel G -separate +channel -threshold P% */
        int max = rgb[0], min = rgb[0];
        for (int c = 1; c < 3; c++) {
            max = rgb[c] > max ? rgb[c] : max;
            min = rgb[c] < min ? rgb[c] : min;
        }
        double chroma = QUANTUM_SCALE * (257.0 * max - 257.0 * min);
        return clamp_to_quantum(QUANTUM_RANGE * chroma) > measure->threshold;
    }
    case BRIGHT:
        /* -colorspace Gray -threshold P% */
        return grey_of(rgb) > measure->threshold;
    case DARK:
        /* -colorspace Gray -negate -threshold P% */
        return (int)QUANTUM_RANGE - grey_of(rgb) > measure->threshold;
    }
    return 0;
}

/* -crop REGION +repage ... -format '%[fx:int(mean*w*h+0.5)]' info: of a
 * black and white result: its white pixels, printed as fx prints numbers,
 * with six significant digits (a million and more as 1.23457e+06). */
static int count(int argc, char **argv)
{
    struct image image;
    struct region region;
    struct measure measure;
    if (argc < 3)
        die("%s", "count FILE REGION MEASURE...");
    read_image(argv[0], &image);
    parse_region(argv[1], &image, &region);
    if (parse_measure(argc - 2, argv + 2, &measure) != argc - 2)
        die("%s", "count FILE REGION MEASURE...: too many arguments");
    long found = 0;
    int rgb[3];
    for (int y = region.y; y < region.y + region.height; y++) {
        for (int x = region.x; x < region.x + region.width; x++) {
            pixel_at(&image, x, y, rgb);
            found += holds(&measure, rgb);
        }
    }
    printf("%.6g\n", (double)found);
    return 0;
}

/* Writes a PNM file whole or not at all: a look that fails leaves the last
 * one in place, as ImageMagick does. */
static void write_image(const char *path, const char *magic, int width, int height, int channels,
                        const unsigned char *pixels)
{
    size_t length = strlen(path) + 32;
    char *temporary = malloc(length);
    snprintf(temporary, length, "%s.%ld.part", path, (long)getpid());
    FILE *file = fopen(temporary, "wb");
    if (!file)
        die("cannot write %s", path);
    size_t size = (size_t)width * height * channels;
    fprintf(file, "%s\n%d %d\n255\n", magic, width, height);
    if (fwrite(pixels, 1, size, file) != size || fclose(file) != 0 || rename(temporary, path) != 0) {
        unlink(temporary);
        die("cannot write %s", path);
    }
    free(temporary);
}

/* The same pair of -opaque commands on the whole image, written out. */
static int mask(int argc, char **argv)
{
    struct image image;
    struct measure measure;
    if (argc < 3)
        die("%s", "mask FILE OUT MEASURE...");
    read_image(argv[0], &image);
    if (parse_measure(argc - 2, argv + 2, &measure) != argc - 2)
        die("%s", "mask FILE OUT MEASURE...: too many arguments");
    unsigned char *out = malloc((size_t)image.width * image.height);
    int rgb[3];
    for (int y = 0; y < image.height; y++) {
        for (int x = 0; x < image.width; x++) {
            pixel_at(&image, x, y, rgb);
            out[(size_t)y * image.width + x] = holds(&measure, rgb) ? 255 : 0;
        }
    }
    write_image(argv[1], "P5", image.width, image.height, 1, out);
    return 0;
}

/* compare -metric AE -fuzz FUZZ% A B null: 2>&1 | awk '{ printf "%d", $1 }'.
 * A pixel counts when one of its channels differs by more than the fuzz;
 * images of two sizes are compared over the larger, the smaller one's edge
 * pixels standing beyond it. compare prints the count with six significant
 * digits (2073600 as 2.0736e+06, 1234567 as 1.23457e+06), which awk reads
 * back; a failure, its message read as a number, is 0 (see run). */
static int changed(int argc, char **argv)
{
    struct image a, b;
    if (argc != 3)
        die("%s", "changed A B FUZZ");
    read_image(argv[0], &a);
    read_image(argv[1], &b);
    double fuzz = threshold_of(argv[2]);
    if (fuzz < M_SQRT1_2)
        fuzz = M_SQRT1_2;
    fuzz *= fuzz;
    int width = a.width > b.width ? a.width : b.width;
    int height = a.height > b.height ? a.height : b.height;
    long differ = 0;
    int p[3], q[3];
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            pixel_at(&a, x < a.width ? x : a.width - 1, y < a.height ? y : a.height - 1, p);
            pixel_at(&b, x < b.width ? x : b.width - 1, y < b.height ? y : b.height - 1, q);
            for (int c = 0; c < 3; c++) {
                double d = 257.0 * (p[c] - q[c]);
                if (d * d > fuzz) {
                    differ++;
                    break;
                }
            }
        }
    }
    char printed[32];
    snprintf(printed, sizeof printed, "%.6g", (double)differ);
    printf("%ld\n", (long)strtod(printed, NULL));
    return 0;
}

/* -colorspace Gray -format '%[fx:mean<LIMIT]' info: of the region. The sum
 * of the grey quanta is exact here; ImageMagick sums in floating point, so
 * a mean within a hair of LIMIT is left to it. */
static int mean_below(int argc, char **argv)
{
    struct image image;
    struct region region;
    if (argc != 3)
        die("%s", "mean-below FILE REGION LIMIT");
    read_image(argv[0], &image);
    parse_region(argv[1], &image, &region);
    char *end;
    double limit = strtod(argv[2], &end);
    if (end == argv[2] || *end != '\0')
        die("not a number: %s", argv[2]);
    uint64_t sum = 0;
    int rgb[3];
    for (int y = region.y; y < region.y + region.height; y++) {
        for (int x = region.x; x < region.x + region.width; x++) {
            pixel_at(&image, x, y, rgb);
            sum += (uint64_t)grey_of(rgb);
        }
    }
    long double mean = (long double)sum / ((long double)region.width * region.height * QUANTUM_RANGE);
    if (fabsl(mean - limit) < 1e-9L)
        return 3;
    printf("%d\n", mean < limit ? 1 : 0);
    return 0;
}

static int x_error;
static int note_x_error(Display *display, XErrorEvent *event)
{
    (void)display;
    x_error = event->error_code;
    return 0;
}

/* The window's image through shared memory (MIT-SHM), or NULL when the
 * server cannot give it that way. */
static XImage *shared_image(Display *display, Window window, const XWindowAttributes *attributes, int x, int y,
                            int width, int height, XShmSegmentInfo *segment)
{
    if (!XShmQueryExtension(display))
        return NULL;
    XImage *image = XShmCreateImage(display, attributes->visual, (unsigned)attributes->depth, ZPixmap, NULL, segment,
                                    (unsigned)width, (unsigned)height);
    if (!image)
        return NULL;
    segment->shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * image->height, IPC_CREAT | 0600);
    if (segment->shmid < 0) {
        XDestroyImage(image);
        return NULL;
    }
    segment->shmaddr = image->data = shmat(segment->shmid, NULL, 0);
    segment->readOnly = False;
    x_error = 0;
    int attached = segment->shmaddr != (char *)-1 && XShmAttach(display, segment);
    XSync(display, False);
    shmctl(segment->shmid, IPC_RMID, NULL);
    if (attached && !x_error && XShmGetImage(display, window, image, x, y, AllPlanes)) {
        XSync(display, False);
        if (!x_error)
            return image;
    }
    if (attached && !x_error)
        XShmDetach(display, segment);
    if (segment->shmaddr != (char *)-1)
        shmdt(segment->shmaddr);
    image->data = NULL;
    XDestroyImage(image);
    return NULL;
}

static int channel_shift(unsigned long mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        shift++;
    }
    return mask == 0xFF ? shift : -1;
}

/* import -window WINDOW: the part of the window on the screen, without its
 * border, as the X server holds it (8 bits a channel). */
static int grab(int argc, char **argv)
{
    if (argc != 2)
        die("%s", "grab WINDOW FILE");
    Display *display = XOpenDisplay(NULL);
    if (!display)
        die("%s", "cannot open the display");
    XSetErrorHandler(note_x_error);
    Window root = DefaultRootWindow(display);
    Window window = strcmp(argv[0], "root") == 0 ? root : (Window)strtoul(argv[0], NULL, 0);
    XWindowAttributes attributes, root_attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || !XGetWindowAttributes(display, root, &root_attributes)
        || attributes.map_state != IsViewable)
        die("no window %s on the screen", argv[0]);
    int left, top;
    Window child;
    XTranslateCoordinates(display, window, root, 0, 0, &left, &top, &child);
    int x = left < 0 ? -left : 0, y = top < 0 ? -top : 0;
    int width = attributes.width - x, height = attributes.height - y;
    if (left + x + width > root_attributes.width)
        width = root_attributes.width - left - x;
    if (top + y + height > root_attributes.height)
        height = root_attributes.height - top - y;
    if (width <= 0 || height <= 0)
        die("no window %s on the screen", argv[0]);

    XShmSegmentInfo segment;
    XImage *image = shared_image(display, window, &attributes, x, y, width, height, &segment);
    int shared = image != NULL;
    if (!shared) {
        x_error = 0;
        image = XGetImage(display, window, x, y, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
        if (!image || x_error)
            die("cannot grab the window %s", argv[0]);
    }
    int red = channel_shift(image->red_mask), green = channel_shift(image->green_mask),
        blue = channel_shift(image->blue_mask);
    if (red < 0 || green < 0 || blue < 0)
        die("%s", "the screen has no 8-bit colour channels");
    const uint16_t one = 1;
    int fast = image->bits_per_pixel == 32 && image->byte_order == (*(const char *)&one ? LSBFirst : MSBFirst);
    unsigned char *rgb = malloc((size_t)width * height * 3), *out = rgb;
    for (int row = 0; row < height; row++) {
        for (int column = 0; column < width; column++) {
            unsigned long pixel = fast
                                      ? ((const uint32_t *)(image->data + (size_t)row * image->bytes_per_line))[column]
                                      : XGetPixel(image, column, row);
            *out++ = (unsigned char)(pixel >> red);
            *out++ = (unsigned char)(pixel >> green);
            *out++ = (unsigned char)(pixel >> blue);
        }
    }
    if (shared) {
        XShmDetach(display, &segment);
        shmdt(segment.shmaddr);
        image->data = NULL;
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    write_image(argv[1], "P6", width, height, 3, rgb);
    free(rgb);
    return 0;
}

static int run(int argc, char **argv)
{
    if (setjmp(command_failed)) {
        if (argc >= 1 && strcmp(argv[0], "changed") == 0)
            printf("0\n");
        return 1;
    }
    if (argc >= 1) {
        if (strcmp(argv[0], "grab") == 0)
            return grab(argc - 1, argv + 1);
        if (strcmp(argv[0], "count") == 0)
            return count(argc - 1, argv + 1);
        if (strcmp(argv[0], "mask") == 0)
            return mask(argc - 1, argv + 1);
        if (strcmp(argv[0], "changed") == 0)
            return changed(argc - 1, argv + 1);
        if (strcmp(argv[0], "mean-below") == 0)
            return mean_below(argc - 1, argv + 1);
    }
    fprintf(stderr, "usage: %s grab|count|mask|changed|mean-below ... [, COMMAND...]\n", program);
    exit(2);
}

/* Commands apart by "," run one after the other in one process, each
 * whatever the last one's outcome, as the shell's ";" does: a grab that
 * fails leaves the last screenshot to the measures after it. The exit status
 * is the last command's. */
int main(int argc, char **argv)
{
    int status = 2, start = 1;
    for (int i = 1; i <= argc; i++) {
        if (i == argc || strcmp(argv[i], ",") == 0) {
            argv[i == argc ? argc : i] = NULL;
            status = run(i - start, argv + start);
            fflush(stdout);
            start = i + 1;
        }
    }
    return status;
}
