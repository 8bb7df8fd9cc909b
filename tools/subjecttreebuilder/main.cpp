// vesk-subjecttreebuilder <Data folder>: writes the sample SubjectTree.db below the folder.
// vesk-subjecttreebuilder --large <file> <nodes>: writes a subject tree of that many nodes.
#include "tools/subjecttreebuilder/SubjectTreeBuilder.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    QString error;
    bool done = false;
    if (args.size() == 2) {
        done = Vesk::Tools::SubjectTreeBuilder::buildSample(args.at(1), &error);
    } else if (args.size() == 4 && args.at(1) == QLatin1String("--large") && args.at(3).toInt() > 0) {
        done = Vesk::Tools::SubjectTreeBuilder::buildLarge(args.at(2), args.at(3).toInt(), 10, &error);
    } else {
        err << "usage: vesk-subjecttreebuilder <Data folder>\n"
               "       vesk-subjecttreebuilder --large <file> <nodes>\n";
        return 2;
    }
    if (!done) {
        err << "vesk-subjecttreebuilder: " << error << "\n";
        return 1;
    }
    return 0;
}
