// vesk-bookbuilder <source> <book database>: builds a book database from the
// builder's text format (see BookBuilder.h).
#include "tools/bookbuilder/BookBuilder.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: vesk-bookbuilder <source> <book database>\n");
        return 2;
    }
    try {
        Vesk::Tools::buildBookFile(args.at(1), args.at(2));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vesk-bookbuilder: %s\n", e.what());
        return 1;
    }
    return 0;
}
