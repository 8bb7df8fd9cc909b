// Watches a small rectangle of the X screen from outside the measured
// program: when a row within it first showed what it finally shows.
// bench_launch points it around the first row the program's page showed at
// the previous start (the probe reports where it is; a restored book comes
// back within a few pixels of it), so that the row's arrival on the screen is
// timed by the screen itself and not by the page's own clock.
#pragma once

#include <QRect>

#include <cstdint>
#include <string>
#include <vector>

typedef struct _XDisplay Display;
struct _XImage;

namespace Vesk::Bench {

class ScreenWatch
{
public:
    // How often the rectangle is read: often enough to place the row's
    // arrival within a frame, rarely enough that the X server hardly
    // notices (one small read, shared memory when the server offers it).
    static constexpr long long kIntervalNs = 2000000;

    explicit ScreenWatch(Display* display);
    ~ScreenWatch();
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    // Starts reading `rect` (screen pixels); false when it cannot (off the
    // screen, too large, an unusual pixel format).
    bool begin(const QRect& rect);
    bool watching() const { return m_image != nullptr && m_polling; }
    // Reads the rectangle when the interval has passed; returns the
    // milliseconds until the next read is due.
    int poll();
    // Stops reading but keeps what was seen, for finish().
    void pause() { m_polling = false; }

    struct Result
    {
        long long shownNs = 0; // when the row first showed its last pixels; 0 when unknown
        // When the row's place first showed something drawn on the page's
        // background (the rows drawn, maybe not yet where they settle); 0
        // when unknown.
        long long textNs = 0;
        std::string why;       // why unknown
    };
    // Reads the rectangle once more, as it is now, and finds the first
    // picture seen that already showed `row` (screen pixels, within the
    // rectangle) as it is now. `details` gets one line per picture seen when
    // not null.
    Result finish(const QRect& row, std::string* details);
    // Reads so far and their mean time, for the bench's own cost.
    long long reads() const { return m_reads; }
    double meanReadUs() const { return m_reads ? m_readNs / 1e3 / m_reads : 0; }

private:
    struct Frame
    {
        long long atNs;
        std::vector<uint32_t> pixels;
    };
    // Reads the rectangle into `into` unless it shows `last`; true when it
    // was read and is new.
    bool read(const std::vector<uint32_t>* last, std::vector<uint32_t>& into, long long& atNs);
    void release();

    Display* m_display;
    bool m_shared = false;
    _XImage* m_image = nullptr;
    void* m_segment = nullptr; // XShmSegmentInfo
    QRect m_rect;
    bool m_polling = false;
    long long m_nextNs = 0;
    std::vector<Frame> m_frames;
    long long m_reads = 0;
    long long m_readNs = 0;
};

} // namespace Vesk::Bench
