/*
 * Turns the reason why no lock folder was found into a translated message and shows it.
 * lockProblemText() picks the sentence for the kind of problem and puts it under a fixed
 * introduction; showLockProblem() adds the line directions and opens the box. The translation must
 * be installed before either is called, since the texts are looked up at that moment.
 */
#include "apps/setup/LockProblem.h"

#include "core/text/TextDirection.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <cstring>

namespace {
// The context these texts are translated in, in both setup programs.
class SetupLocks
{
    Q_DECLARE_TR_FUNCTIONS(SetupLocks)
};
} // namespace

QString lockProblemText(const Vesk::Os::RuntimeProblem& problem)
{
    using Problem = Vesk::Os::RuntimeProblem;
    const QString path = Vesk::Utility::isolateLeftToRight(problem.path);
    QString why;
    // There is no default: a kind added without a case here would leave the second line empty, as
    // None does.
    switch (problem.kind) {
    case Problem::None:
        break;
    case Problem::NotAbsolute:
        why = SetupLocks::tr("XDG_RUNTIME_DIR names %1, which is not an absolute path.").arg(path);
        break;
    case Problem::NotAFolder:
        why = SetupLocks::tr("There is no folder at %1.").arg(path);
        break;
    case Problem::OtherOwner:
        why = SetupLocks::tr("%1 belongs to another user.").arg(path);
        break;
    case Problem::OthersWrite:
        why = SetupLocks::tr("Other users can write in %1.").arg(path);
        break;
    case Problem::CannotMake:
        // Both values go in with one call, so a "%2" within the path is not taken for a place to
        // fill.
        why = SetupLocks::tr("%1 cannot be made or opened: %2.")
                  .arg(path, QString::fromLocal8Bit(std::strerror(problem.error)));
        break;
    case Problem::CannotLock:
        why = SetupLocks::tr("No lock file can be written in %1.").arg(path);
        break;
    }
    return SetupLocks::tr(
               "Setup cannot start: it needs a folder that no other user can change, to note there that it "
               "runs, and it finds none.") +
           QLatin1Char('\n') + why;
}

void showLockProblem(const Vesk::Os::RuntimeProblem& problem)
{
    QMessageBox::critical(nullptr, SetupLocks::tr("Setup"),
                          Vesk::Utility::markLineDirections(lockProblemText(problem)), QMessageBox::Ok);
}
