// vesk-bookbuilder <source> <book database> [--package <file.mbk> --key <private key.pem>
//                  [--cover <picture.jpg>] [--image <picture>]...]:
// builds a book database from the builder's text format (see BookBuilder.h)
// and, when asked, a signed book package around it.
#include "tools/bookbuilder/BookBuilder.h"
#include "tools/bookbuilder/BookPackageWriter.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString package, key, cover;
    QStringList images;
    bool usage = args.size() < 3;
    for (int i = 3; i < args.size() && !usage; i += 2) {
        if (i + 1 >= args.size()) {
            usage = true;
            break;
        }
        const QString& option = args.at(i);
        const QString& value = args.at(i + 1);
        if (option == QLatin1String("--package"))
            package = value;
        else if (option == QLatin1String("--key"))
            key = value;
        else if (option == QLatin1String("--cover"))
            cover = value;
        else if (option == QLatin1String("--image"))
            images << value;
        else
            usage = true;
    }
    if (usage || package.isEmpty() != key.isEmpty()) {
        std::fprintf(stderr, "usage: vesk-bookbuilder <source> <book database> [--package <file.mbk> --key "
                             "<private key.pem> [--cover <picture.jpg>] [--image <picture>]...]\n");
        return 2;
    }
    try {
        Vesk::Tools::buildBookFile(args.at(1), args.at(2));
        if (!package.isEmpty())
            Vesk::Tools::writeBookPackage(args.at(2), cover, images, package,
                                          Vesk::Tools::signerFromPemFile(key));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vesk-bookbuilder: %s\n", e.what());
        return 1;
    }
    return 0;
}
