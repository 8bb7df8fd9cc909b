#pragma once

#include "tools/subjectbuilder/SubjectBuilder.h"

#include <QString>
#include <QStringList>

// A small subject database for the subject page's tests.
namespace Vesk::Tests::SubjectFixture {

using Vesk::Tools::SubjectData;

inline const QString hostile = QStringLiteral("k1') OR 1=1 --");
inline const QString quoteAndPercent = QStringLiteral("it's 100%");

// Two books; keywords k1 (type main) and k2 (type side) reach tags t1, t2;
// a keyword holding a quote and a percent sign has its own tag t4.
inline SubjectData data()
{
    SubjectData d;
    d.keywords = {{QStringLiteral("k1"), QStringLiteral("main")},
                  {QStringLiteral("k2"), QStringLiteral("side")},
                  {QStringLiteral("k3"), QString()},
                  {quoteAndPercent, QStringLiteral("side")}};
    d.tags = {{QStringLiteral("t1"), {QStringLiteral("k1")}},
              {QStringLiteral("t2"), {QStringLiteral("k2")}},
              {QStringLiteral("t3"), {QStringLiteral("k3")}},
              {QStringLiteral("t4"), {quoteAndPercent}}};
    auto subject = [](const char* name, const char* book, QStringList tags) {
        SubjectData::Subject s;
        s.subject = QString::fromUtf8(name);
        s.bookId = QString::fromUtf8(book);
        s.tags = tags;
        return s;
    };
    d.subjects = {subject("s1", "12", {QStringLiteral("t1")}), subject("s2", "40", {QStringLiteral("t2")}),
                  subject("s3", "40", {QStringLiteral("t1"), QStringLiteral("t2")}),
                  subject("s4", "12", {QStringLiteral("t4")}), subject("s5", "99", {QStringLiteral("t3")})};
    d.books = {{QStringLiteral("12"), QStringLiteral("first")},
               {QStringLiteral("40"), QStringLiteral("second")}};
    return d;
}

} // namespace Vesk::Tests::SubjectFixture
