#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace Vesk::Tools {

// What a subject database holds. Subjects get the ids 0, 1, ... in the
// order given, as the reader expects; tags and keywords are named by text.
struct SubjectData
{
    struct Keyword
    {
        QString keyword;
        QString type;
    };
    struct Tag
    {
        QString tag;
        QStringList keywords;
    };
    struct Subject
    {
        QString subject;
        QString bookId;
        int volume = 1;
        int section = 1;
        int page = 1;
        int offset = 0;
        int length = 0;
        QString text;
        QStringList tags;
    };
    struct Book
    {
        QString id;
        QString title;
    };

    QVector<Keyword> keywords;
    QVector<Tag> tags;
    QVector<Subject> subjects;
    QVector<Book> books;
};

// Writes a subject database at path (replacing a file there): the tables of
// the schema "subject" with their counts, and the tables the subject page
// reads beside them. Encrypted with the program's key unless `plain`.
// False, with the reason in *error, when it cannot be written.
bool writeSubjectDatabase(const QString& path, const SubjectData& data, bool plain, QString* error = nullptr);

// The subjects of the sample book (series 00001, volume 1), written for
// this project.
SubjectData sampleSubjects();

} // namespace Vesk::Tools
