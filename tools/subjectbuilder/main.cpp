// vesk-subjectbuilder <database>: writes the subject database of the sample
// book, encrypted with the program's key (VESK_DB_KEY_FILE).
#include "tools/subjectbuilder/SubjectBuilder.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: vesk-subjectbuilder <database>\n";
        return 2;
    }
    QString error;
    if (!Vesk::Tools::writeSubjectDatabase(args.at(1), Vesk::Tools::sampleSubjects(), false, &error)) {
        QTextStream(stderr) << "vesk-subjectbuilder: " << error << '\n';
        return 1;
    }
    return 0;
}
