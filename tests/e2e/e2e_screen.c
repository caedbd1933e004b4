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
 *   e2e_screen serve REQUESTS ANSWERS PARENT
 *       the same commands asked through two FIFOs, for the life of the
 *       process PARENT (see serve)
 *
 * MEASURE: colour COLOUR FUZZ (COLOUR #RRGGBB, white or black; FUZZ in %),
 * vivid PERCENT, bright PERCENT, dark PERCENT. REGION: WxH+X+Y (a 0 size
 * is the whole width or height), or centre:P for the middle P % of both
 * sides. FILE: a P6 or P5 PNM of 8-bit samples. Commands apart by "," run
 * one after the other in one process. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <fcntl.h>
#include <math.h>
#include <setjmp.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/prctl.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>

/* ImageMagick's Q16 quantum: an 8-bit sample v is v * 257. */
#define QUANTUM_RANGE 65535.0
#define QUANTUM_SCALE (1.0 / 65535.0)

static const char *program = "e2e_screen";
/* Where a command's answers go: stdout, or the answer to a request. */
static FILE *answers;
static jmp_buf command_failed;

/* Ends the command under way, not the run. */
static void die(const char *format, const char *what)
{
    fprintf(stderr, "%s: ", program);
    fprintf(stderr, format, what);
    fputc('\n', stderr);
    longjmp(command_failed, 1);
}

static void *grown(void *buffer, size_t *capacity, size_t size)
{
    if (size <= *capacity)
        return buffer;
    free(buffer);
    buffer = malloc(size);
    if (!buffer) {
        *capacity = 0;
        die("%s", "out of memory");
    }
    *capacity = size;
    return buffer;
}

/* An image of 8-bit samples, one (P5) or three (P6) to a pixel. Its buffer
 * outlives it: a server reads picture after picture into the same memory,
 * which this machine's page faults make much cheaper than fresh memory. */
struct image {
    int width, height, channels;
    long offset;
    unsigned char *pixels;
    unsigned char *buffer;
    size_t capacity;
};

/* Opens the PNM file at PATH and reads its header into IMAGE; returns the
 * file, its pixels at IMAGE's offset. */
static int open_image(const char *path, struct image *image)
{
    int fd = open(path, O_RDONLY);
    struct stat st;
    char start[64] = {0}, magic[3] = {0};
    if (fd < 0 || fstat(fd, &st) != 0 || pread(fd, start, sizeof start - 1, 0) < 16) {
        if (fd >= 0)
            close(fd);
        die("cannot read %s", path);
    }
    int width = 0, height = 0, maxval = 0, header = 0;
    if (sscanf(start, "%2s %d %d %d%n", magic, &width, &height, &maxval, &header) != 4
        || (strcmp(magic, "P6") != 0 && strcmp(magic, "P5") != 0) || maxval != 255 || width <= 0 || height <= 0) {
        close(fd);
        die("%s is not a PNM file of 8-bit samples", path);
    }
    image->channels = magic[1] == '6' ? 3 : 1;
    image->width = width;
    image->height = height;
    /* One whitespace byte ends the header. */
    image->offset = header + 1;
    if ((long long)st.st_size < image->offset + (long long)width * height * image->channels) {
        close(fd);
        die("%s is cut short", path);
    }
    return fd;
}

/* The rows FROM to FROM + ROWS of the open file into IMAGE (the others left
 * unread), and closes it. */
static void read_rows(int fd, const char *path, struct image *image, int from, int rows)
{
    size_t row = (size_t)image->width * image->channels;
    image->buffer = grown(image->buffer, &image->capacity, row * image->height);
    image->pixels = image->buffer;
    unsigned char *to = image->buffer + row * from;
    size_t left = row * rows;
    off_t at = image->offset + (off_t)(row * from);
    while (left > 0) {
        ssize_t got = pread(fd, to, left, at);
        if (got <= 0) {
            close(fd);
            die("cannot read %s", path);
        }
        to += got;
        at += got;
        left -= (size_t)got;
    }
    close(fd);
}

static void read_image(const char *path, struct image *image)
{
    int fd = open_image(path, image);
    read_rows(fd, path, image, 0, image->height);
}

static void pixel_at(const struct image *image, int x, int y, int rgb[3])
{
    const unsigned char *p = image->pixels + ((size_t)y * image->width + x) * image->channels;
    for (int c = 0; c < 3; c++)
        rgb[c] = p[image->channels == 3 ? c : 0];
}

/* Writes a PNM file over the one at PATH, in place: its memory is already
 * the system's, which makes the write cheap. A look that fails leaves the
 * last one there, as ImageMagick does. */
static void write_image(const char *path, const char *magic, int width, int height, int channels,
                        const unsigned char *pixels)
{
    int fd = open(path, O_WRONLY | O_CREAT, 0644);
    if (fd < 0)
        die("cannot write %s", path);
    char header[64];
    int header_size = snprintf(header, sizeof header, "%s\n%d %d\n255\n", magic, width, height);
    size_t size = (size_t)width * height * channels;
    int written = write(fd, header, (size_t)header_size) == header_size;
    while (written && size > 0) {
        ssize_t done = write(fd, pixels, size);
        written = done > 0;
        if (written) {
            pixels += done;
            size -= (size_t)done;
        }
    }
    off_t end = header_size + (off_t)width * height * channels;
    if (!written || ftruncate(fd, end) != 0 || close(fd) != 0)
        die("cannot write %s", path);
}

struct region {
    int x, y, width, height;
};

/* -crop GEOMETRY +repage, or -gravity center -crop P%xP%+0+0 for centre:P:
 * the part of the region inside the image (of the open file FD, closed when
 * the region is wrong). */
static void parse_region(const char *text, const struct image *image, struct region *region, int fd)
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
        close(fd);
        die("not a region: %s", text);
    }
    if (x >= image->width || y >= image->height || width <= 0 || height <= 0) {
        close(fd);
        die("the region %s lies outside the image", text);
    }
    region->x = x;
    region->y = y;
    region->width = x + width > image->width ? image->width - x : width;
    region->height = y + height > image->height ? image->height - y : height;
}

/* -fuzz P% and -threshold P%: P % of QuantumRange + 1. */
static double percent_of_range(const char *text)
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

/* The terms of grey_of by sample, the same products in the same sum. */
static double red_part[256], green_part[256], blue_part[256];

/* -colorspace Gray: Rec. 709 luma of the Q16 samples, rounded to a quantum. */
static int grey_of(const int rgb[3])
{
    return clamp_to_quantum(red_part[rgb[0]] + green_part[rgb[1]] + blue_part[rgb[2]]);
}

static void prepare_greys(void)
{
    for (int v = 0; v < 256; v++) {
        red_part[v] = 0.212656 * (257.0 * v);
        green_part[v] = 0.715158 * (257.0 * v);
        blue_part[v] = 0.072186 * (257.0 * v);
    }
}

enum measure_kind { COLOUR, VIVID, BRIGHT, DARK };

struct measure {
    enum measure_kind kind;
    int colour[3];
    long within;        /* COLOUR: the largest squared distance that matches */
    int black_matches;  /* COLOUR: the pixels blacked out match again */
    double threshold;   /* VIVID, BRIGHT, DARK: -threshold, strictly above */
    int vivid[256];     /* VIVID: by the difference of the largest and smallest samples */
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
 * so the sum is exact as ImageMagick adds it, and 257 * 257 times the sum
 * of the 8-bit differences: within the bound when that sum is within its
 * whole part. */
static int colour_similar(const int rgb[3], const struct measure *measure)
{
    long distance = 0;
    for (int c = 0; c < 3; c++) {
        long d = rgb[c] - measure->colour[c];
        distance += d * d;
    }
    return distance <= measure->within;
}

static long whole_part_of(double bound, double unit)
{
    long whole = (long)(bound / unit);
    while ((double)(whole + 1) * unit <= bound)
        whole++;
    while (whole > 0 && (double)whole * unit > bound)
        whole--;
    return whole;
}

/* The rows of the REGION (its text) of the PNM file at PATH into IMAGE. */
static void read_region(const char *path, const char *text, struct image *image, struct region *region)
{
    int fd = open_image(path, image);
    parse_region(text, image, region, fd);
    read_rows(fd, path, image, region->y, region->height);
}

/* The measure of argv; returns how many words it took. */
static int parse_measure(int argc, char **argv, struct measure *measure)
{
    if (argc >= 3 && strcmp(argv[0], "colour") == 0) {
        measure->kind = COLOUR;
        if (!parse_colour(argv[1], measure->colour))
            die("not a colour: %s", argv[1]);
        double fuzz = percent_of_range(argv[2]);
        if (fuzz < M_SQRT1_2)
            fuzz = M_SQRT1_2;
        double bound = fuzz * fuzz;
        bound *= 3.0;
        measure->within = whole_part_of(bound, 257.0 * 257.0);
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
        measure->threshold = percent_of_range(argv[1]);
        for (int d = 0; d < 256; d++) {
            double chroma = QUANTUM_SCALE * (257.0 * d);
            measure->vivid[d] = clamp_to_quantum(QUANTUM_RANGE * chroma) > measure->threshold;
        }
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
        /* -colorspace HCL -channel G -separate +channel -threshold P%: the
         * chroma, QuantumScale * (max - min) of the Q16 samples, back to a
         * quantum. */
        int max = rgb[0], min = rgb[0];
        for (int c = 1; c < 3; c++) {
            max = rgb[c] > max ? rgb[c] : max;
            min = rgb[c] < min ? rgb[c] : min;
        }
        return measure->vivid[max - min];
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

static struct image first, second;

/* -crop REGION +repage ... -format '%[fx:int(mean*w*h+0.5)]' info: of a
 * black and white result: its white pixels, printed as fx prints numbers,
 * with six significant digits (a million and more as 1.23457e+06). */
static int count(int argc, char **argv)
{
    struct region region;
    struct measure measure;
    if (argc < 3)
        die("%s", "count FILE REGION MEASURE...");
    if (parse_measure(argc - 2, argv + 2, &measure) != argc - 2)
        die("%s", "count FILE REGION MEASURE...: too many arguments");
    read_region(argv[0], argv[1], &first, &region);
    long found = 0;
    int rgb[3];
    for (int y = region.y; y < region.y + region.height; y++) {
        for (int x = region.x; x < region.x + region.width; x++) {
            pixel_at(&first, x, y, rgb);
            found += holds(&measure, rgb);
        }
    }
    fprintf(answers, "%.6g\n", (double)found);
    return 0;
}

/* The pair of -opaque commands (or any measure) on the whole image,
 * written out. */
static int mask(int argc, char **argv)
{
    static unsigned char *out;
    static size_t capacity;
    struct measure measure;
    if (argc < 3)
        die("%s", "mask FILE OUT MEASURE...");
    read_image(argv[0], &first);
    if (parse_measure(argc - 2, argv + 2, &measure) != argc - 2)
        die("%s", "mask FILE OUT MEASURE...: too many arguments");
    out = grown(out, &capacity, (size_t)first.width * first.height);
    int rgb[3];
    for (int y = 0; y < first.height; y++) {
        for (int x = 0; x < first.width; x++) {
            pixel_at(&first, x, y, rgb);
            out[(size_t)y * first.width + x] = holds(&measure, rgb) ? 255 : 0;
        }
    }
    write_image(argv[1], "P5", first.width, first.height, 1, out);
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
    if (argc != 3)
        die("%s", "changed A B FUZZ");
    read_image(argv[0], &first);
    read_image(argv[1], &second);
    double fuzz = percent_of_range(argv[2]);
    if (fuzz < M_SQRT1_2)
        fuzz = M_SQRT1_2;
    fuzz *= fuzz;
    /* The smallest difference of 8-bit samples that counts. */
    int step = 1;
    while (step < 256 && !((257.0 * step) * (257.0 * step) > fuzz))
        step++;
    int width = first.width > second.width ? first.width : second.width;
    int height = first.height > second.height ? first.height : second.height;
    long differ = 0;
    int p[3], q[3];
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            pixel_at(&first, x < first.width ? x : first.width - 1, y < first.height ? y : first.height - 1, p);
            pixel_at(&second, x < second.width ? x : second.width - 1, y < second.height ? y : second.height - 1, q);
            differ += abs(p[0] - q[0]) >= step || abs(p[1] - q[1]) >= step || abs(p[2] - q[2]) >= step;
        }
    }
    char printed[32];
    snprintf(printed, sizeof printed, "%.6g", (double)differ);
    fprintf(answers, "%ld\n", (long)strtod(printed, NULL));
    return 0;
}

/* -colorspace Gray -format '%[fx:mean<LIMIT]' info: of the region. The sum
 * of the grey quanta is exact here; ImageMagick sums in floating point, so
 * a mean within a hair of LIMIT is left to it. */
static int mean_below(int argc, char **argv)
{
    struct region region;
    if (argc != 3)
        die("%s", "mean-below FILE REGION LIMIT");
    char *end;
    double limit = strtod(argv[2], &end);
    if (end == argv[2] || *end != '\0')
        die("not a number: %s", argv[2]);
    read_region(argv[0], argv[1], &first, &region);
    uint64_t sum = 0;
    int rgb[3];
    for (int y = region.y; y < region.y + region.height; y++) {
        for (int x = region.x; x < region.x + region.width; x++) {
            pixel_at(&first, x, y, rgb);
            sum += (uint64_t)grey_of(rgb);
        }
    }
    long double mean = (long double)sum / ((long double)region.width * region.height * QUANTUM_RANGE);
    if (fabsl(mean - limit) < 1e-9L)
        return 3;
    fprintf(answers, "%d\n", mean < limit ? 1 : 0);
    return 0;
}

static int x_error;
static int note_x_error(Display *display, XErrorEvent *event)
{
    (void)display;
    x_error = event->error_code;
    return 0;
}

/* The connection and the shared memory stay from one grab to the next. */
static Display *display;
static XShmSegmentInfo segment;
static size_t segment_size;
static int shared_memory = -1;

static void open_display(void)
{
    if (display)
        return;
    display = XOpenDisplay(NULL);
    if (!display)
        die("%s", "cannot open the display");
    XSetErrorHandler(note_x_error);
    shared_memory = XShmQueryExtension(display) ? 1 : 0;
}

/* A shared memory segment of at least SIZE bytes attached on both sides,
 * or 0 when the server cannot take one. */
static int attach_segment(size_t size)
{
    if (segment_size >= size)
        return 1;
    if (segment_size > 0) {
        XShmDetach(display, &segment);
        XSync(display, False);
        shmdt(segment.shmaddr);
        segment_size = 0;
    }
    segment.shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (segment.shmid < 0)
        return 0;
    segment.shmaddr = shmat(segment.shmid, NULL, 0);
    segment.readOnly = False;
    x_error = 0;
    int attached = segment.shmaddr != (char *)-1 && XShmAttach(display, &segment);
    XSync(display, False);
    /* Gone with the last process that holds it. */
    shmctl(segment.shmid, IPC_RMID, NULL);
    if (!attached || x_error) {
        if (segment.shmaddr != (char *)-1)
            shmdt(segment.shmaddr);
        return 0;
    }
    segment_size = size;
    return 1;
}

/* The window's image through shared memory (MIT-SHM), or NULL when the
 * server cannot give it that way. */
static XImage *shared_image(Window window, const XWindowAttributes *attributes, int x, int y, int width, int height)
{
    if (shared_memory != 1)
        return NULL;
    XImage *image = XShmCreateImage(display, attributes->visual, (unsigned)attributes->depth, ZPixmap, NULL, &segment,
                                    (unsigned)width, (unsigned)height);
    if (!image)
        return NULL;
    if (!attach_segment((size_t)image->bytes_per_line * image->height)) {
        shared_memory = 0;
        XDestroyImage(image);
        return NULL;
    }
    image->data = segment.shmaddr;
    x_error = 0;
    if (XShmGetImage(display, window, image, x, y, AllPlanes)) {
        XSync(display, False);
        if (!x_error)
            return image;
    }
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
    static unsigned char *rgb;
    static size_t capacity;
    if (argc != 2)
        die("%s", "grab WINDOW FILE");
    open_display();
    Window root = DefaultRootWindow(display);
    Window window = strcmp(argv[0], "root") == 0 ? root : (Window)strtoul(argv[0], NULL, 0);
    XWindowAttributes attributes, root_attributes;
    x_error = 0;
    if (!XGetWindowAttributes(display, window, &attributes) || !XGetWindowAttributes(display, root, &root_attributes)
        || x_error || attributes.map_state != IsViewable)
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

    XImage *image = shared_image(window, &attributes, x, y, width, height);
    int shared = image != NULL;
    if (!shared) {
        x_error = 0;
        image = XGetImage(display, window, x, y, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
        if (!image || x_error)
            die("cannot grab the window %s", argv[0]);
    }
    int red = channel_shift(image->red_mask), green = channel_shift(image->green_mask),
        blue = channel_shift(image->blue_mask);
    if (red < 0 || green < 0 || blue < 0) {
        if (shared)
            image->data = NULL;
        XDestroyImage(image);
        die("%s", "the screen has no 8-bit colour channels");
    }
    const uint16_t one = 1;
    int fast = image->bits_per_pixel == 32 && image->byte_order == (*(const char *)&one ? LSBFirst : MSBFirst);
    rgb = grown(rgb, &capacity, (size_t)width * height * 3);
    unsigned char *out = rgb;
    for (int row = 0; row < height; row++) {
        const uint32_t *line = (const uint32_t *)(image->data + (size_t)row * image->bytes_per_line);
        for (int column = 0; column < width; column++) {
            unsigned long pixel = fast ? line[column] : XGetPixel(image, column, row);
            *out++ = (unsigned char)(pixel >> red);
            *out++ = (unsigned char)(pixel >> green);
            *out++ = (unsigned char)(pixel >> blue);
        }
    }
    if (shared)
        image->data = NULL;
    XDestroyImage(image);
    write_image(argv[1], "P6", width, height, 3, rgb);
    return 0;
}

static int run(int argc, char **argv)
{
    if (setjmp(command_failed)) {
        if (argc >= 1 && strcmp(argv[0], "changed") == 0)
            fprintf(answers, "0\n");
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
    fprintf(stderr, "%s: not a command: %s\n", program, argc >= 1 ? argv[0] : "(none)");
    return 2;
}

/* Commands apart by "," run one after the other, each whatever the last
 * one's outcome, as the shell's ";" does: a grab that fails leaves the last
 * screenshot to the measures after it. The status is the last command's. */
static int run_all(int argc, char **argv)
{
    int status = 2, start = 0;
    for (int i = 0; i <= argc; i++) {
        if (i == argc || strcmp(argv[i], ",") == 0) {
            argv[i] = NULL;
            status = run(i - start, argv + start);
            start = i + 1;
        }
    }
    return status;
}

/* A request is a line of words apart by tabs, the first one its number; the
 * answer is one line: the number, the status, then what the commands print,
 * their line ends made unit separators (\037). The script keeps both FIFOs
 * open for reading and writing, so that neither side ever waits for the
 * other to open them; this process ends with the script (PARENT), which the
 * kernel tells it. */
static int serve(int argc, char **argv)
{
    if (argc != 3)
        die("%s", "serve REQUESTS ANSWERS PARENT");
    pid_t parent = (pid_t)strtol(argv[2], NULL, 10);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent)
        return 0;
    FILE *requests = fopen(argv[0], "r+");
    FILE *replies = fopen(argv[1], "r+");
    if (!requests || !replies)
        die("%s", "cannot open the FIFOs");
    char *line = NULL, *printed = NULL;
    size_t line_capacity = 0, printed_size = 0;
    while (getline(&line, &line_capacity, requests) > 0) {
        line[strcspn(line, "\n")] = '\0';
        char *words[256];
        int count = 0;
        for (char *word = strtok(line, "\t"); word && count < 255; word = strtok(NULL, "\t"))
            words[count++] = word;
        if (count < 2)
            continue;
        answers = open_memstream(&printed, &printed_size);
        int status = run_all(count - 1, words + 1);
        fclose(answers);
        for (char *c = printed; *c; c++) {
            if (*c == '\n')
                *c = '\037';
        }
        fprintf(replies, "%s %d %s\n", words[0], status, printed);
        fflush(replies);
        free(printed);
        printed = NULL;
    }
    return 0;
}

int main(int argc, char **argv)
{
    answers = stdout;
    prepare_greys();
    if (argc >= 2 && strcmp(argv[1], "serve") == 0) {
        if (setjmp(command_failed))
            return 1;
        return serve(argc - 2, argv + 2);
    }
    if (argc < 2) {
        fprintf(stderr, "usage: %s grab|count|mask|changed|mean-below ... [, COMMAND...]\n", program);
        return 2;
    }
    return run_all(argc - 1, argv + 1);
}
