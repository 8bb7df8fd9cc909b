#pragma once

#include "Vesk/UI/Core/DocumentSetting/DocumentSettingData.h"

#include "core/document/Types.h"

#include <QObject>
#include <QString>

#include <memory>

namespace Vesk {
class IParser;
}

namespace Vesk::UI::Document {

class DocumentPlace;
class DocumentWidget;
struct RelatedWidgets;

// The book page's display settings: its copy of the reader's settings
// (footnotes, diacritics, page breaks, caret, end of line, colour, style,
// zoom), the parser flags and style sheets they make, and whether the page
// layout follows the settings or was chosen by the view that shows the
// book.
class DisplaySettings : public QObject
{
    Q_OBJECT
public:
    DisplaySettings(DocumentWidget& page, DocumentPlace& place, std::shared_ptr<Vesk::IParser> parser);

    const Core::DocumentSettingData& settings() const { return m_settings; }
    // The unit of the items of a book about to be shown: the one given, or,
    // when none is, the page-break setting's, which the layout then follows.
    Vesk::Document::ItemUnit chooseItemUnit(const Vesk::Document::ItemUnit* given);
    bool showsFootnotes() const { return m_settings.showFootnote || m_forceShowFootnote; }
    bool pageBreakFollowsSettings() const { return m_pageBreakFollowsSettings; }
    // The setters apply a value to the page only; the on* ones also make
    // the page's settings the current ones.
    void setShowFootnote(bool show);
    void onShowFootnote(bool show);
    // Keeps footnotes shown whatever the setting, from the next change on.
    void setForceShowFootnote(bool force) { m_forceShowFootnote = force; }
    void setShowDiacritics(bool show);
    void setShowEndOfLine(bool show);
    void setShowCaret(bool show);
    void setZoomFactor(double factor);
    void setBackColor(const QString& color);
    void setStyle(const QString& style);
    void onStyleIndexChanged(int index);
    // Makes the page's settings the current ones.
    void publish();
    // Takes the current settings over; false when the page had them already.
    bool takeOver();
    // Lays the text out in pages, or as running paragraphs.
    void layOutPages(bool pages);
    void setShowPageBreak(bool show);
    // The same, for all book pages; the reader stays on the page shown.
    void onShowPageBreak(bool show);
    void setHideFootnoteLink();
    bool visiblePageMark() const { return m_showPageMark; }
    void setVisiblePageMark(bool visible);
    // Makes the settings the current ones and gives the text view its
    // style sheets.
    void updateLazyTextViewCss();
    // After a language switch: the interface face may have changed.
    void followInterfaceFace();
    // Gives the text the settings' background colour and makes it the
    // current one; no colour stands for the theme's background, which the
    // page takes whether or not its settings pane was ever made.
    void applyBackColor();
    // Shows the page's settings in the settings pane and the zoom control.
    void fillPanel(const RelatedWidgets& widgets);

    // The current settings are kept between runs of the program: the first
    // book page reads them back, and every change is written at once.
    static void restoreStored();

private:
    void setParserFlag(int flag, bool on);

    DocumentWidget& m_page;
    DocumentPlace& m_place;
    std::shared_ptr<Vesk::IParser> m_parser;
    Core::DocumentSettingData m_settings;
    bool m_pageBreakFollowsSettings = true;
    // The style of the background colour, after the settings' style.
    QString m_backgroundCss;
    // The interface face that the text's own labels were last given.
    QString m_interfaceFace;
    bool m_forceShowFootnote = false;
    bool m_showPageMark = true;
};

} // namespace Vesk::UI::Document
