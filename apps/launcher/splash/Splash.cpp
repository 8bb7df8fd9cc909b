/*
 * Shows a splash picture whose bar fills with the ticks of a timer. The constructor settles
 * language and direction, puts the background on screen and only then decodes the bar. After that
 * runLoop calls onTimerTick, which turns the tick count into an extent and has drawLocked blend
 * the new strip onto m_background and send it to the window. m_drawMutex covers drawing and
 * m_loopMutex only the quit flag, so a stop request need not wait for a slow draw.
 */
#include "apps/launcher/splash/Splash.h"

#include "apps/launcher/splash/SplashWindow.h"
#include "platform/os/qtfree/Folders.h"
#include "platform/os/qtfree/Registry.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace Vesk::Launcher {

namespace {
constexpr auto tickInterval = std::chrono::milliseconds(50);
constexpr int backgroundPicture = 129;
constexpr int barPicture = 130;

std::uint32_t blend(std::uint32_t src, std::uint32_t dst)
{
    // Source over, both premultiplied.
    const std::uint32_t inverse = 255 - (src >> 24);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t s = (src >> shift) & 0xFF;
        const std::uint32_t d = (dst >> shift) & 0xFF;
        // Adding 127 rounds the division to nearest. With s = 100, d = 200 and a source alpha of
        // 128, inverse is 127 and the result 100 + 25527 / 255 = 200.
        out |= std::min<std::uint32_t>(255, s + (d * inverse + 127) / 255) << shift;
    }
    return out;
}
} // namespace

std::string splashLanguageKey(const std::string& applicationName)
{
    return "SOFTWARE\\VESK\\Vesk Library Std-" + applicationName + "\\Language";
}

int splashLanguage(const std::string& applicationName)
{
    const std::string file = Os::Folders::splashIniFile(applicationName);
    const std::string key = splashLanguageKey(applicationName);
    const std::int32_t setup = Os::Registry::readNumber(key, "Name").value_or(-1);
    if (setup >= 0 && setup <= 2) {
        Os::Folders::makePath(file.substr(0, file.find_last_of('/')));
        {
            // The inner block closes the stream, so the text has been handed to the file before it
            // is read back below.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << (setup == 0 ? Persian : setup == 1 ? Arabic : English);
        }
        // -1 lies outside 0 to 2, so the next start skips this branch and the file decides.
        Os::Registry::writeNumber(key, "Name", -1);
    }
    long long language = Persian;
    std::ifstream in(file, std::ios::binary);
    // A failed read can leave 0 or a limit value in the variable, hence the second assignment.
    if (!(in >> language))
        language = Persian;
    return static_cast<int>(language & 0xFFFF);
}

int splashProgress(int tick, unsigned width)
{
    // This is width * sqrt(tick / 900): at width 400, tick 100 gives 133.
    return static_cast<int>(std::sqrt(3.0 * tick) * double(width) / std::sqrt(2700.0));
}

CSplash::CSplash(const std::string& directionSetting, const std::string& applicationName)
    : m_owner(std::this_thread::get_id())
{
    if (const char* dump = std::getenv("VESK_SPLASH_DUMP"))
        m_dumpPath = dump;

    m_language = splashLanguage(applicationName);
    m_direction = m_language == Arabic || m_language == Persian ? RightToLeft : LeftToRight;

    // The window needs the background only; the bar is first drawn a tick
    // later and is decoded once the window is up, which then shows sooner.
    Picture background = loadPngPicture(backgroundPicture, m_language);
    const auto barSize = pngPictureSize(barPicture, m_language);
    // If either picture is missing, the size stays 0 x 0, and SplashWindow::create then returns
    // null.
    if (!background.isNull() && barSize) {
        premultiplyAlpha(background);
        // The smaller size keeps the row loops in drawLocked inside both pictures.
        m_width = std::min(background.width, barSize->first);
        m_height = std::min(background.height, barSize->second);
        m_background = std::move(background);
    }

    if (directionSetting == "RTL")
        m_direction = RightToLeft;
    else if (directionSetting == "LTR")
        m_direction = LeftToRight;

    m_window = SplashWindow::create(m_width, m_height, "AppSplash", m_className);
    if (m_window) {
        // The first picture goes into the window before it appears.
        drawProgress(0);
        m_window->map();
    }

    // hasPictures() implies that barSize holds a value, as m_background is set only when it does.
    if (hasPictures()) {
        Picture bar = loadPngPicture(barPicture, m_language);
        // Data that is no whole picture of the size read leaves the bar empty.
        if (bar.width == barSize->first && bar.height == barSize->second) {
            premultiplyAlpha(bar);
            std::lock_guard<std::mutex> lock(m_drawMutex);
            m_bar = std::move(bar);
        }
    }
}

CSplash::~CSplash() = default;

int CSplash::progress() const
{
    std::lock_guard<std::mutex> lock(m_drawMutex);
    return m_progress;
}

Picture CSplash::drawnPicture() const
{
    std::lock_guard<std::mutex> lock(m_drawMutex);
    return m_background;
}

void CSplash::drawProgress(int progress)
{
    std::lock_guard<std::mutex> lock(m_drawMutex);
    drawLocked(progress);
}

void CSplash::drawLocked(int progress)
{
    const int old = m_progress;
    // Right to left, the bar grows from the right edge: with width 400, going from 100 to 150
    // draws columns 250 to 299; left to right it draws 100 to 149.
    const int stripX = m_direction == RightToLeft ? int(m_width) - progress : old;
    const int stripWidth = progress - old;
    const bool inside = stripWidth > 0 && stripX >= 0 && stripX + stripWidth <= int(m_width);
    if (inside && hasPictures() && !m_bar.isNull()) {
        for (unsigned y = 0; y < m_height; ++y) {
            std::uint32_t* row = &m_background.pixels[std::size_t(y) * m_background.width];
            const std::uint32_t* barRow = &m_bar.pixels[std::size_t(y) * m_bar.width];
            for (int x = stripX; x < stripX + stripWidth; ++x)
                row[x] = blend(barRow[x], row[x]);
        }
    }
    m_progress = progress;

    if (!hasPictures())
        return;
    SplashCanvas* canvas = nullptr;
    if (m_window && std::this_thread::get_id() == m_owner) {
        canvas = &m_window->mainCanvas();
    } else if (m_window) {
        if (!m_otherCanvas)
            m_otherCanvas = m_window->openCanvas();
        canvas = m_otherCanvas.get();
    }
    // m_shown stays false until a canvas is there, so the first show sends the full width with all
    // strips collected so far.
    if (canvas) {
        if (!m_shown)
            canvas->show(m_background, 0, m_width);
        else if (inside)
            canvas->show(m_background, unsigned(stripX), unsigned(stripWidth));
        m_shown = true;
    }
    if (!m_dumpPath.empty())
        writePng(m_background, m_dumpPath);
}

void CSplash::fillBar()
{
    if (!ticksFilledBar())
        drawProgress(int(m_width));
}

bool CSplash::ticksFilledBar() const
{
    // Without pictures the width is 0 and this is true at once, so fillBar draws nothing.
    return splashProgress(m_tickCount, m_width) >= int(m_width);
}

void CSplash::raise()
{
    std::lock_guard<std::mutex> lock(m_drawMutex);
    if (m_window)
        m_window->raise();
}

void CSplash::closeWindow()
{
    if (!m_window)
        return;
    if (!ticksFilledBar()) {
        drawProgress(int(m_width));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    m_window.reset();
}

void CSplash::onTimerTick()
{
    const int tick = m_tickCount.fetch_add(1);
    const int progress = splashProgress(tick, m_width);
    std::lock_guard<std::mutex> lock(m_drawMutex);
    // Another thread may have filled the bar meanwhile; comparing under the lock keeps a late tick
    // from moving it back.
    if (progress > m_progress)
        drawLocked(progress);
}

void CSplash::postQuit()
{
    {
        // Setting the flag under the mutex keeps the wake-up from falling between the loop's check
        // and its wait.
        std::lock_guard<std::mutex> lock(m_loopMutex);
        m_quit = true;
    }
    m_loopWake.notify_all();
}

void CSplash::runLoop()
{
    auto next = std::chrono::steady_clock::now() + tickInterval;
    std::unique_lock<std::mutex> lock(m_loopMutex);
    // A timeout with m_quit still false returns false and runs a tick.
    while (!m_loopWake.wait_until(lock, next, [this] { return m_quit; })) {
        lock.unlock();
        onTimerTick();
        lock.lock();
        // Like a timer, skip the ticks a slow draw has missed.
        const auto now = std::chrono::steady_clock::now();
        // Stepping from the due time avoids drift: due at 100 ms and done at 130, the next is 150;
        // done at 170, it is 220.
        next += tickInterval;
        if (next < now)
            next = now + tickInterval;
    }
}

void splashProgressLoop(CSplash* splash)
{
    splash->runLoop();
}

} // namespace Vesk::Launcher
