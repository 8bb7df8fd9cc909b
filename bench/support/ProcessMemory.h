#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <map>
#include <unistd.h>
#include <utility>
#include <vector>

// What a process and its descendants (the web engine's processes) hold, read
// from /proc, for the benchmarks that weigh the reader against a bare view.
namespace Vesk::Bench {

// (pid, parent pid) of the process and every descendant.
inline std::vector<std::pair<qint64, qint64>> processTree(qint64 root)
{
    std::map<qint64, qint64> parentOf;
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(name));
        if (!number || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            parentOf[pid] = fields[1].toLongLong();
    }
    std::vector<std::pair<qint64, qint64>> tree;
    for (const auto& [pid, parent] : parentOf)
        for (qint64 up = pid; up > 1; up = parentOf.count(up) ? parentOf[up] : 0)
            if (up == root) {
                tree.emplace_back(pid, parent);
                break;
            }
    return tree;
}

// A renderer: named so, or forked by the engine's zygote, whose command
// line it keeps.
inline bool isRenderer(qint64 pid, qint64 parent)
{
    const auto commandLine = [](qint64 p) {
        QFile file(QStringLiteral("/proc/%1/cmdline").arg(p));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray own = commandLine(pid);
    return own.contains("--type=renderer") ||
           (own.contains("--type=zygote") && commandLine(parent).contains("--type=zygote"));
}

struct ProcessMemory
{
    double pssMiB = 0; // proportional set size of the whole tree
    // Its anonymous and shared-memory part: what the run itself holds. The
    // rest, pages of libraries and files, shifts with whatever else on the
    // machine maps the same files.
    double ownMiB = 0;
    int renderers = 0; // the web engine's renderer processes among it
};

inline ProcessMemory processMemory(qint64 root)
{
    ProcessMemory m;
    double kib = 0, ownKib = 0;
    const auto value = [](const QByteArray& line) {
        return line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble();
    };
    for (const auto& [pid, parent] : processTree(root)) {
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
        if (rollup.open(QIODevice::ReadOnly))
            for (const QByteArray& line : rollup.readAll().split('\n')) {
                if (line.startsWith("Pss:"))
                    kib += value(line);
                else if (line.startsWith("Pss_Anon:") || line.startsWith("Pss_Shmem:"))
                    ownKib += value(line);
            }
        m.renderers += isRenderer(pid, parent);
    }
    m.pssMiB = kib / 1024;
    m.ownMiB = ownKib / 1024;
    return m;
}

// The processor time the process and its living descendants have used, in
// milliseconds (user and system, every thread).
inline double processCpuMs(qint64 root)
{
    static const double tick = 1000.0 / double(sysconf(_SC_CLK_TCK));
    double ticks = 0;
    for (const auto& entry : processTree(root)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry.first));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // After the name: state is field 3, utime 14 and stime 15.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 12)
            ticks += fields[11].toDouble() + fields[12].toDouble();
    }
    return ticks * tick;
}

} // namespace Vesk::Bench
