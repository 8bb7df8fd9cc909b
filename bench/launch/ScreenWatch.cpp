#include "bench/launch/ScreenWatch.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <unordered_map>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// Needs Xlib's types first.
#include <X11/extensions/XShm.h>

namespace Vesk::Bench {

namespace {

long long monotonicNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

// A failed request must not end the bench (Xlib's default handler exits).
bool g_failed = false;
int noteError(Display*, XErrorEvent*)
{
    g_failed = true;
    return 0;
}

// A row band with room around it is a few hundred pixels wide and about a
// hundred and forty high; more is not a row.
constexpr int kMostPixels = 2000 * 160;

} // namespace

ScreenWatch::ScreenWatch(Display* display) : m_display(display) {}

ScreenWatch::~ScreenWatch()
{
    release();
}

void ScreenWatch::release()
{
    if (m_segment) {
        auto* segment = static_cast<XShmSegmentInfo*>(m_segment);
        XShmDetach(m_display, segment);
        XSync(m_display, False);
        shmdt(segment->shmaddr);
        delete segment;
        m_segment = nullptr;
        if (m_image)
            m_image->data = nullptr;
    }
    if (m_image)
        XDestroyImage(m_image);
    m_image = nullptr;
    m_shared = false;
    m_polling = false;
    m_frames.clear();
}

bool ScreenWatch::begin(const QRect& rect)
{
    release();
    if (!m_display || rect.isEmpty())
        return false;
    const int screen = DefaultScreen(m_display);
    const QRect on = rect & QRect(0, 0, DisplayWidth(m_display, screen), DisplayHeight(m_display, screen));
    if (on.isEmpty() || on.width() * on.height() > kMostPixels)
        return false;
    m_rect = on;
    XSetErrorHandler(noteError);
    g_failed = false;
    if (XShmQueryExtension(m_display)) {
        auto* segment = new XShmSegmentInfo{};
        m_image =
            XShmCreateImage(m_display, DefaultVisual(m_display, screen), DefaultDepth(m_display, screen),
                            ZPixmap, nullptr, segment, on.width(), on.height());
        if (m_image) {
            segment->shmid =
                shmget(IPC_PRIVATE, size_t(m_image->bytes_per_line) * m_image->height, IPC_CREAT | 0600);
            segment->shmaddr = segment->shmid < 0 ? (char*)-1 : (char*)shmat(segment->shmid, nullptr, 0);
            if (segment->shmaddr != (char*)-1) {
                m_image->data = segment->shmaddr;
                segment->readOnly = False;
                XShmAttach(m_display, segment);
                XSync(m_display, False);
                // Gone once both sides let go of it.
                shmctl(segment->shmid, IPC_RMID, nullptr);
                if (!g_failed) {
                    m_segment = segment;
                    m_shared = true;
                } else {
                    shmdt(segment->shmaddr);
                }
            } else if (segment->shmid >= 0) {
                shmctl(segment->shmid, IPC_RMID, nullptr);
            }
        }
        if (!m_shared) {
            if (m_image) {
                m_image->data = nullptr;
                XDestroyImage(m_image);
                m_image = nullptr;
            }
            delete segment;
        }
    }
    if (!m_shared) {
        // Without shared memory each read brings an image of its own; this
        // one only tells the pixel format.
        g_failed = false;
        m_image = XGetImage(m_display, DefaultRootWindow(m_display), on.x(), on.y(), on.width(), on.height(),
                            AllPlanes, ZPixmap);
        if (g_failed && m_image) {
            XDestroyImage(m_image);
            m_image = nullptr;
        }
    }
    if (!m_image || m_image->bits_per_pixel != 32) {
        release();
        return false;
    }
    m_polling = true;
    m_nextNs = 0;
    return true;
}

bool ScreenWatch::read(const std::vector<uint32_t>* last, std::vector<uint32_t>& into, long long& atNs)
{
    const long long before = monotonicNs();
    g_failed = false;
    XImage* image = m_image;
    if (m_shared) {
        if (!XShmGetImage(m_display, DefaultRootWindow(m_display), m_image, m_rect.x(), m_rect.y(),
                          AllPlanes))
            return false;
    } else {
        image = XGetImage(m_display, DefaultRootWindow(m_display), m_rect.x(), m_rect.y(), m_rect.width(),
                          m_rect.height(), AllPlanes, ZPixmap);
        if (!image)
            return false;
    }
    const long long after = monotonicNs();
    // The server took the picture somewhere between the request and the answer.
    atNs = (before + after) / 2;
    ++m_reads;
    m_readNs += after - before;
    const size_t width = size_t(m_rect.width()), height = size_t(m_rect.height());
    // As the server gives them: the unused top byte is masked off only
    // when pictures are compared at the end. Most reads find the picture
    // seen last: it is compared where it lies and copied only when new.
    bool same = last && last->size() == width * height;
    for (size_t y = 0; same && y < height; ++y)
        same = std::memcmp(last->data() + y * width, image->data + y * image->bytes_per_line, width * 4) == 0;
    if (!same) {
        into.resize(width * height);
        for (size_t y = 0; y < height; ++y)
            std::memcpy(into.data() + y * width, image->data + y * image->bytes_per_line, width * 4);
    }
    if (image != m_image)
        XDestroyImage(image);
    return !g_failed && !same;
}

int ScreenWatch::poll()
{
    if (!watching())
        return 50;
    const long long now = monotonicNs();
    if (now < m_nextNs)
        return int((m_nextNs - now + 999999) / 1000000);
    m_nextNs = now + kIntervalNs;
    long long at = 0;
    std::vector<uint32_t> pixels;
    if (read(m_frames.empty() ? nullptr : &m_frames.back().pixels, pixels, at))
        m_frames.push_back({at, std::move(pixels)});
    return int(kIntervalNs / 1000000);
}

ScreenWatch::Result ScreenWatch::finish(const QRect& row, std::string* details)
{
    Result result;
    m_polling = false;
    long long at = 0;
    std::vector<uint32_t> now;
    if (!m_image || m_frames.empty() || !read(nullptr, now, at)) {
        result.why = "the screen was not read";
        release();
        return result;
    }
    if (row.isEmpty() || !m_rect.contains(row)) {
        result.why = "the row lay outside the watched rectangle";
        release();
        return result;
    }
    // The row's pixels, of a picture of the whole rectangle.
    const auto crop = [&](const std::vector<uint32_t>& pixels) {
        std::vector<uint32_t> band;
        band.reserve(size_t(row.width()) * row.height());
        for (int y = row.top(); y <= row.bottom(); ++y) {
            const auto* line =
                pixels.data() + size_t(y - m_rect.top()) * m_rect.width() + (row.left() - m_rect.left());
            for (int x = 0; x < row.width(); ++x)
                band.push_back(line[x] & 0xffffffu);
        }
        return band;
    };
    const std::vector<uint32_t> last = crop(now);
    // The last picture's background is its commonest colour; the rest is
    // the row's text.
    std::unordered_map<uint32_t, int> colours;
    for (uint32_t pixel : last)
        ++colours[pixel];
    const uint32_t background =
        std::max_element(colours.begin(), colours.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first;
    const int ink =
        int(std::count_if(last.begin(), last.end(), [&](uint32_t pixel) { return pixel != background; }));
    // A picture within a fiftieth of the text's pixels of the last one shows
    // the row: a stray pixel of a neighbour's paint does not hide it.
    const int near = std::max(2, ink / 50);
    int shown = -1, text = -1;
    std::vector<uint32_t> previous;
    for (size_t i = 0; i < m_frames.size(); ++i) {
        const std::vector<uint32_t> pixels = crop(m_frames[i].pixels);
        // A change elsewhere in the rectangle is not one of the row.
        if (pixels == previous)
            continue;
        previous = pixels;
        int off = 0, inked = 0;
        for (size_t p = 0; p < pixels.size(); ++p) {
            off += pixels[p] != last[p];
            inked += pixels[p] != background;
        }
        if (shown < 0 && off <= near)
            shown = int(i);
        if (text < 0 && inked >= 20 && inked * 2 < int(pixels.size()))
            text = int(i);
        if (details)
            *details += "screen row at " + std::to_string(m_frames[i].atNs) + ": " + std::to_string(off) +
                        " px off the last, " + std::to_string(inked) + " px off its background\n";
    }
    if (ink < 20)
        result.why = "the row shows no text";
    else if (shown < 0)
        result.why = "the row never showed its last pixels while watched";
    else if (shown == 0)
        result.why = "the row showed before the program drew";
    else
        result.shownNs = m_frames[size_t(shown)].atNs;
    if (result.shownNs && text > 0 && text <= shown)
        result.textNs = m_frames[size_t(text)].atNs;
    release();
    return result;
}

} // namespace Vesk::Bench
