// Makes the single-file installer from a medium:
//   vesk-packsetup <bootstrap> <shipped folder> <output>
#include "apps/setup/EmbeddedArchive.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

// Hands the three paths to EmbeddedArchive::write(). The exit code is 0 on success, 1 when packing
// failed and 2 on a wrong number of arguments.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // The program's own name counts, so three paths make four.
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: vesk-packsetup <bootstrap> <shipped folder> <output>\n");
        return 2;
    }
    QString error;
    if (!EmbeddedArchive::write(arguments.at(1), arguments.at(2), arguments.at(3), &error)) {
        std::fprintf(stderr, "vesk-packsetup: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
