#include "platform/crash/LocalCrashReporter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QThread>

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace Vesk::Crash {

namespace {

// Everything the signal handler touches is made before the crash: it may only
// call functions that are safe in a signal handler, so it allocates nothing,
// takes no lock and formats its numbers itself.
constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr const char* kSignalNames[] = {"SIGSEGV", "SIGABRT", "SIGBUS", "SIGFPE", "SIGILL"};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
constexpr size_t kLineSize = 480;
constexpr char kAnnounced[] = ".announced";

struct sigaction g_previous[kSignalCount];
char g_folder[4096];
char g_header[2048];
char g_path[4096 + 64];
void* g_frames[128];
char g_altStack[64 * 1024];
volatile sig_atomic_t g_handlerInstalled = 0;
volatile sig_atomic_t g_entered = 0;

// The last log lines, oldest first from g_nextLine; written under the mutex
// by the message handler, read without it by the signal handler (a line torn
// by a crash in the middle of logging is acceptable).
char g_lines[LocalCrashReporter::kLogLines][kLineSize];
volatile unsigned g_nextLine = 0;
std::mutex g_logMutex;
QtMessageHandler g_previousHandler = nullptr;

size_t length(const char* text)
{
    size_t n = 0;
    while (text[n])
        ++n;
    return n;
}

void put(int fd, const char* text, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, text, size);
        if (written <= 0)
            return;
        text += written;
        size -= static_cast<size_t>(written);
    }
}

void put(int fd, const char* text)
{
    put(fd, text, length(text));
}

// Writes a number with at least `width` digits into out; returns the end.
char* digits(char* out, unsigned long long value, int width = 1)
{
    char buffer[24];
    int n = 0;
    do {
        buffer[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value && n < 24);
    while (n < width && n < 24)
        buffer[n++] = '0';
    while (n)
        *out++ = buffer[--n];
    *out = 0;
    return out;
}

char* append(char* out, const char* text)
{
    while (*text)
        *out++ = *text++;
    *out = 0;
    return out;
}

// The UTC calendar date of a time, by the proleptic Gregorian civil-from-days
// arithmetic (gmtime is not safe in a signal handler).
void civil(long long seconds, int& year, unsigned& month, unsigned& day, unsigned& secondOfDay)
{
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    secondOfDay = static_cast<unsigned>(rest);
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

void writeReport(int signal)
{
    struct timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    int year;
    unsigned month, day, second;
    civil(now.tv_sec, year, month, day, second);

    // <folder>/crash-YYYYMMDD-HHMMSS-<pid>.txt
    char* p = append(g_path, g_folder);
    p = append(p, "/crash-");
    p = digits(p, static_cast<unsigned>(year), 4);
    p = digits(p, month, 2);
    p = digits(p, day, 2);
    p = append(p, "-");
    p = digits(p, second / 3600, 2);
    p = digits(p, second / 60 % 60, 2);
    p = digits(p, second % 60, 2);
    p = append(p, "-");
    p = digits(p, static_cast<unsigned long long>(getpid()));
    append(p, ".txt");

    const int fd = ::open(g_path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    put(fd, g_header);

    char line[160];
    p = append(line, "Time (UTC): ");
    p = digits(p, static_cast<unsigned>(year), 4);
    p = append(p, "-");
    p = digits(p, month, 2);
    p = append(p, "-");
    p = digits(p, day, 2);
    p = append(p, " ");
    p = digits(p, second / 3600, 2);
    p = append(p, ":");
    p = digits(p, second / 60 % 60, 2);
    p = append(p, ":");
    p = digits(p, second % 60, 2);
    p = append(p, "\nSignal: ");
    p = digits(p, static_cast<unsigned>(signal));
    for (int i = 0; i < kSignalCount; ++i) {
        if (kSignals[i] == signal) {
            p = append(p, " (");
            p = append(p, kSignalNames[i]);
            p = append(p, ")");
        }
    }
    p = append(p, "\nProcess: ");
    p = digits(p, static_cast<unsigned long long>(getpid()));
    append(p, "\n\nBacktrace:\n");
    put(fd, line);
    const int frames = backtrace(g_frames, sizeof(g_frames) / sizeof(g_frames[0]));
    backtrace_symbols_fd(g_frames, frames, fd);

    put(fd, "\nLast log lines:\n");
    const unsigned next = g_nextLine;
    for (unsigned i = 0; i < LocalCrashReporter::kLogLines; ++i) {
        const char* logLine = g_lines[(next + i) % LocalCrashReporter::kLogLines];
        size_t size = 0;
        while (size < kLineSize && logLine[size])
            ++size;
        if (size == 0)
            continue;
        put(fd, logLine, size);
        put(fd, "\n");
    }
    ::close(fd);

    put(STDERR_FILENO, "Crash report written to ");
    put(STDERR_FILENO, g_path);
    put(STDERR_FILENO, "\n");
}

void onCrash(int signal, siginfo_t*, void*)
{
    if (!g_entered) {
        g_entered = 1;
        writeReport(signal);
    }
    // The signal is blocked in here; it comes again with the disposition
    // that was in place before, on return, and ends the process as it would
    // have (a core dump included).
    for (int i = 0; i < kSignalCount; ++i)
        if (kSignals[i] == signal)
            sigaction(signal, &g_previous[i], nullptr);
    raise(signal);
}

char typeLetter(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return 'D';
    case QtInfoMsg:
        return 'I';
    case QtWarningMsg:
        return 'W';
    case QtCriticalMsg:
        return 'C';
    case QtFatalMsg:
        return 'F';
    }
    return '?';
}

void keepLogLine(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        const QByteArray text = QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")).toUtf8() + ' ' +
                                typeLetter(type) + ' ' + message.toUtf8().replace('\n', ' ');
        std::lock_guard<std::mutex> lock(g_logMutex);
        char* slot = g_lines[g_nextLine % LocalCrashReporter::kLogLines];
        // Cut on a character boundary so the file stays valid UTF-8.
        int size = qMin(text.size(), int(kLineSize) - 1);
        while (size > 0 && size < text.size() && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80)
            --size;
        memcpy(slot, text.constData(), static_cast<size_t>(size));
        slot[size] = 0;
        g_nextLine = (g_nextLine + 1) % LocalCrashReporter::kLogLines;
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

bool copyInto(char* target, size_t capacity, const QByteArray& text)
{
    if (static_cast<size_t>(text.size()) >= capacity)
        return false;
    memcpy(target, text.constData(), static_cast<size_t>(text.size()));
    target[text.size()] = 0;
    return true;
}

// Makes the report folder, owner-only, without following a link that stands
// in its place: a link is the user's own choice of where reports go, and
// what it points to is left as it is. Returns why no report could be kept
// there, or nothing.
QString prepareFolder(const QString& folder)
{
    const QString parent = QFileInfo(folder).path();
    if (!QDir().mkpath(parent))
        return QStringLiteral("cannot create %1").arg(parent);
    const QByteArray path = QFile::encodeName(folder);
    const auto failure = [&folder](const char* what) {
        return QStringLiteral("%1 %2: %3")
            .arg(QLatin1String(what), folder, QString::fromLocal8Bit(strerror(errno)));
    };
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return failure("cannot create");
    struct stat own = {};
    if (::lstat(path.constData(), &own) != 0)
        return failure("cannot create");
    if (S_ISDIR(own.st_mode)) {
        // By descriptor: should a link take its place meanwhile, it is not
        // followed.
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            ::fchmod(fd, 0700);
            ::close(fd);
        }
    } else if (!S_ISLNK(own.st_mode)) {
        return QStringLiteral("%1 is not a folder").arg(folder);
    }
    struct stat target = {};
    if (::stat(path.constData(), &target) != 0)
        return failure("cannot reach");
    if (!S_ISDIR(target.st_mode))
        return QStringLiteral("%1 is not a folder").arg(folder);
    QTemporaryFile probe(folder + QStringLiteral("/.write-check-XXXXXX"));
    if (!probe.open())
        return QStringLiteral("cannot write in %1: %2").arg(folder, probe.errorString());
    return QString();
}

} // namespace

LocalCrashReporter::~LocalCrashReporter()
{
    uninstall();
}

InstallResult LocalCrashReporter::install(const InstallInfo& info)
{
    m_lastError.clear();
    if (info.reportFolder.isEmpty()) {
        m_lastError = QStringLiteral("no folder for crash reports");
        return InstallResult::Refused;
    }
    const QString folder = QDir::cleanPath(QDir(info.reportFolder).absolutePath());
    m_lastError = prepareFolder(folder);
    if (!m_lastError.isEmpty())
        return InstallResult::Refused;
    m_header =
        "Crash report\nProgram: " + info.appName.toUtf8() + "\nVersion: " + info.appVersion.toUtf8() + '\n';
    m_properties.clear();
    if (!copyInto(g_folder, sizeof(g_folder), QFile::encodeName(folder)) ||
        !copyInto(g_header, sizeof(g_header), m_header)) {
        m_lastError = QStringLiteral("the report folder's path is too long");
        return InstallResult::Refused;
    }
    if (g_handlerInstalled) {
        m_installed = true;
        return InstallResult::Installed;
    }

    // The first backtrace loads the unwinder, which allocates: not in the
    // handler.
    backtrace(g_frames, 1);

    // A stack overflow leaves no stack for the handler: it gets its own.
    stack_t stack = {};
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof(g_altStack);
    sigaltstack(&stack, nullptr);

    struct sigaction action = {};
    action.sa_sigaction = &onCrash;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &action, &g_previous[i]);
    g_handlerInstalled = 1;

    {
        std::lock_guard<std::mutex> lock(g_logMutex);
        memset(g_lines, 0, sizeof(g_lines));
        g_nextLine = 0;
    }
    g_previousHandler = qInstallMessageHandler(&keepLogLine);
    m_installed = true;
    return InstallResult::Installed;
}

void LocalCrashReporter::addProperty(const QString& name, const QString& value)
{
    if (!m_installed)
        return;
    QByteArray line = value.toUtf8();
    line.replace('\n', ' ').replace('\r', ' ');
    bool replaced = false;
    for (auto& property : m_properties) {
        if (property.first == name) {
            property.second = line;
            replaced = true;
        }
    }
    if (!replaced)
        m_properties.append({name, line});
    // Properties that no longer fit are left out; the header stays.
    QByteArray header = m_header;
    for (const auto& property : qAsConst(m_properties)) {
        const QByteArray next = header + property.first.toUtf8() + ": " + property.second + '\n';
        if (size_t(next.size()) >= sizeof(g_header))
            break;
        header = next;
    }
    copyInto(g_header, sizeof(g_header), header);
}

void LocalCrashReporter::uninstall()
{
    if (!m_installed || !g_handlerInstalled)
        return;
    m_installed = false;
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &g_previous[i], nullptr);
    g_handlerInstalled = 0;
    qInstallMessageHandler(g_previousHandler);
    g_previousHandler = nullptr;
}

QStringList LocalCrashReporter::takeNewReports(const QString& folder)
{
    QDir dir(folder);
    if (!dir.exists())
        return {};
    const QStringList reports = dir.entryList({QStringLiteral("crash-*.txt")}, QDir::Files, QDir::Name);
    if (reports.isEmpty())
        return {};
    QFile announcedFile(dir.filePath(QLatin1String(kAnnounced)));
    QStringList announced;
    if (announcedFile.open(QIODevice::ReadOnly))
        announced = QString::fromUtf8(announcedFile.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    announcedFile.close();

    QStringList fresh;
    for (const QString& name : reports)
        if (!announced.contains(name))
            fresh << dir.filePath(name);
    if (fresh.isEmpty())
        return {};
    // Names of reports the user deleted are dropped from the list.
    QSaveFile out(announcedFile.fileName());
    if (out.open(QIODevice::WriteOnly)) {
        out.write(reports.join(QLatin1Char('\n')).toUtf8() + '\n');
        out.commit();
    }
    return fresh;
}

} // namespace Vesk::Crash
