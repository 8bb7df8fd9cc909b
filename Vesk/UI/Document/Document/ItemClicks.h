#pragma once

#include "platform/os/Export.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QAction;

namespace Vesk {
class IParser;
}

namespace Vesk::UI::Document {

class DocumentPlace;
class DocumentWidget;

// What the book page does with the item click events of its text view:
// tool tips for notes, footnotes and verses, the jumps between a footnote
// mark and its footnote, the related-book link and its menu, the verse menu,
// copying, and web addresses. Events that do not fit are ignored.
class VESK_EXPORT ItemClicks : public QObject
{
    Q_OBJECT
public:
    ItemClicks(DocumentWidget& page, DocumentPlace& place, std::shared_ptr<Vesk::IParser> parser);

    void dispatch(const QVariant& data);

    // The address of a verse on the Quran site.
    static QString verseAddress(const QString& surah, const QString& verse);
    // The tool tip of a verse mark; `last` "0" for one verse.
    static QString verseToolTip(const QString& surah, const QString& first, const QString& last);
    // A footnote's text as a tool tip: at most 101 words, a line break
    // after every 15th space.
    static QString footnoteToolTip(const QString& plainText);

private:
    void clickNoteResearch(QStringList arguments);
    void hoverNote(QStringList arguments);
    void hoverFootNote(QStringList arguments);
    void goToFootNote(QStringList arguments);
    void goBackToFootNoteLink(QStringList arguments);
    void relatedBookLinkClicked(QStringList arguments);
    void hoverAyah(QStringList arguments);
    void ayahClicked(QStringList arguments);
    void copyToClip();
    void openUrl(const QString& address);

    QPoint globalPoint(const QString& x, const QString& y) const;

    DocumentWidget& m_page;
    DocumentPlace& m_place;
    std::shared_ptr<Vesk::IParser> m_parser;
};

} // namespace Vesk::UI::Document
