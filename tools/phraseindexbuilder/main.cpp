// Writes the installation's Quran database and the sample book's phrase-index
// sources into the data folder given as the only argument.

#include "tools/phraseindexbuilder/PhraseIndexBuilder.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: vesk-phraseindexbuilder <data folder>\n";
        return 2;
    }
    if (!Vesk::Tools::writeSample(args.at(1))) {
        QTextStream(stderr) << "cannot write the phrase-index sample into " << args.at(1) << "\n";
        return 1;
    }
    return 0;
}
