#pragma once

#include "Vesk/UI/Core/AutoCompleter/AutoCompleter.h"

#include <QPointer>

class QStringListModel;

namespace Vesk::UI::Core {

// Completes a search box from the index's vocabulary and from the
// words-and-roots database. The vocabulary model is the engine's
// completion model (an identity proxy over a query model whose prepared
// query takes the prefix as ":string"); each prefix runs that query again.
// The words-and-roots database adds up to 20 words one of whose spellings
// starts, in its normal form, with the prefix's. The completer shows the rows of both, each word once.
class VESK_EXPORT IndexAutoCompleter : public Vesk::AutoCompleter
{
    Q_OBJECT
public:
    // `wordsRootsPath` empty: completion from the vocabulary only.
    IndexAutoCompleter(QLineEdit* lineEdit, const QString& wordsRootsPath);
    ~IndexAutoCompleter() override;

    void setModel(QAbstractItemModel* model) override;
    bool setCompletionPrefix(const QString& prefix) override;

    QAbstractItemModel* vocabularyModel() const { return m_vocabulary; }
    bool hasWordsRoots() const { return !m_connection.isEmpty(); }

private:
    bool runVocabulary(const QString& prefix, QStringList& rows);
    bool runWordsRoots(const QString& prefix, QStringList& rows);

    QPointer<QAbstractItemModel> m_vocabulary;
    QStringListModel* m_rows;
    QString m_connection;
};

// The search boxes' completer factory: an IndexAutoCompleter on the line
// edit over the installation's words-and-roots database, in word mode.
VESK_EXPORT Vesk::AutoCompleter* createIndexAutoCompleter(QLineEdit* lineEdit);

} // namespace Vesk::UI::Core
