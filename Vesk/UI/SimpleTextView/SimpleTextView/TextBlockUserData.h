#pragma once

#include <QString>
#include <QTextBlockUserData>

// The paragraph HTML of a row as it went into the text browser, kept on the
// row's block: a row block that carries it is a loaded row, and the position
// mapping reads offsets, stories and items back from it.
class TextBlockUserData : public QTextBlockUserData
{
public:
    explicit TextBlockUserData(QString html) : html(std::move(html)) {}

    const QString html;
};
