// vesk-bibliographybuilder <source.txt> <database>: writes an about database
// (a book's or an author's introduction, or a biography) from its text.
#include "tools/bibliographybuilder/AboutBuilder.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

// Exits with 0 on success, 1 if the source cannot be read or parsed or the database cannot be
// written, and 2 for a wrong number of arguments.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program's own name counts as the first argument.
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: vesk-bibliographybuilder <source.txt> <database>\n";
        return 2;
    }
    QFile file(args.at(1));
    if (!file.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "vesk-bibliographybuilder: cannot read " << args.at(1) << '\n';
        return 1;
    }
    Vesk::Tools::AboutSource source;
    QString error;
    // The second call runs only if the first succeeds, so a malformed source leaves an existing
    // database untouched.
    if (!Vesk::Tools::parseAboutSource(QString::fromUtf8(file.readAll()), &source, &error) ||
        !Vesk::Tools::writeAboutDatabase(args.at(2), source, &error)) {
        QTextStream(stderr) << "vesk-bibliographybuilder: " << args.at(1) << ": " << error << '\n';
        return 1;
    }
    return 0;
}
