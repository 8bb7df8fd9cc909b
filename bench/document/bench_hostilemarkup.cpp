// How long the markup reader and the paragraph renderer take over items
// made to hurt them: nesting, a word of a million letters, a million
// elements, attributes by the thousand, and search marks on every word.
// Each should take time in proportion to its size, or stop at a limit.
#include "core/document/VBKParser.h"
#include "core/text/IHighlighter.h"
#include "core/xml/MarkupText.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

// Marks every "و", as a search for the word would.
class EveryWaw : public Vesk::Utility::IHighlighter
{
public:
    QVector<Vesk::Xml::XmlInjectionElement> getInjectionElements(const QString& text) const override
    {
        QVector<Vesk::Xml::XmlInjectionElement> hits;
        for (int i = text.indexOf(QChar(0x0648)); i >= 0; i = text.indexOf(QChar(0x0648), i + 1))
            hits.push_back({i, i + 1, QStringLiteral("<b class='hit'>"), QStringLiteral("</b>")});
        return hits;
    }
};

void run(const char* what, const QString& markup, Vesk::Utility::IHighlighter* highlighter = nullptr)
{
    QElapsedTimer t;
    t.start();
    const Vesk::Xml::MarkupText text(markup);
    const double read = t.nsecsElapsed() / 1e6;
    Vesk::Document::VBKParser parser;
    t.restart();
    const QString html = parser.parse(QVariant(markup), highlighter, {});
    const double rendered = t.nsecsElapsed() / 1e6;
    std::printf("%-36s %9d characters  read %8.1f ms  read and render %8.1f ms  %s %s\n", what,
                int(markup.size()), read, rendered, qPrintable(text.errorString()),
                qPrintable(text.warningString()));
}

QString nest(int levels)
{
    return QStringLiteral("<b>").repeated(levels) + QStringLiteral("x") +
           QStringLiteral("</b>").repeated(levels);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString waw = QString::fromUtf8("و ");
    run("nested 11,000 deep", nest(11000));
    run("nested a million deep", nest(1000000));
    run("a word of a million letters", QString(QChar(0x0628)).repeated(1000000));
    run("a million marks on a letter", QChar(0x0628) + QString(QChar(0x064E)).repeated(1000000));
    run("a million empty elements", QStringLiteral("<b/>").repeated(1000000));
    run("a million elements with a letter", QStringLiteral("<b>x</b>").repeated(1000000));
    QString attributes = QStringLiteral("<b");
    for (int i = 0; i < 100000; ++i)
        attributes += QStringLiteral(" a%1=\"\"").arg(i);
    run("an element of 100,000 attributes", attributes + QStringLiteral(">x</b>"));
    EveryWaw marks;
    run("20,000 words, each marked", waw.repeated(20000), &marks);
    run("200,000 words, each marked", waw.repeated(200000), &marks);
    return 0;
}
