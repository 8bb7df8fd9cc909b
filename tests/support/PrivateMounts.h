#pragma once

#include <QString>
#include <QStringList>

namespace Vesk::Testing {

// What a child run with mounts of its own answers when the system allows it
// none.
constexpr int kNoPrivateMounts = 242;

// The start of a command that runs a program (appended, with its arguments)
// as root with /run and /tmp of its own: an empty /run (root's, 0755), and
// a /tmp that shows the machine's files but keeps what is written there to
// itself, but for the test's own folder ($VESK_TEST_HOME). So what a root
// program keeps in them never reaches the machine's. `setup`, a shell
// command, runs there first. Fails with kNoPrivateMounts
// where the system allows no such mounts.
QStringList privateMountsCommand(const QString& setup = {});

// runSelf, with the mounts above when run as root; not root, the child runs
// as runSelf runs it and `setup` is not run.
int runSelfPrivately(const QStringList& arguments, QString* output, int timeoutMs, const QString& setup = {});

} // namespace Vesk::Testing
