/*
 * Applies the display settings to one book page and keeps them in a file. m_settings is the page's
 * own copy: publish() sends it to the global settings, and takeOver() brings the global ones in
 * when they differ. The settings take effect through the parser's flags, the model, and the text
 * view's CSS, zoom and caret mode. restoreStored() loads the file once and from then on has it
 * rewritten at each broadcast of the settings.
 */
#include "Vesk/UI/Document/Document/DisplaySettings.h"

#include "Vesk/UI/Core/DocumentSetting/DocumentSettingWidget.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Core/Zoom/ZoomWidget.h"
#include "Vesk/UI/Document/Document/DocumentPanels.h"
#include "Vesk/UI/Document/Document/DocumentPlace.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"
#include "Vesk/UI/Document/Document/PageGuard.h"

#include "core/controller/ApplicationController.h"
#include "core/document/IDocument.h"
#include "core/document/IPage.h"
#include "core/document/IParser.h"
#include "core/document/Model.h"
#include "core/settings/Settings.h"
#include "core/settings/ThemeValues.h"

#include <QDataStream>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QSaveFile>
#include <QSignalBlocker>

namespace Vesk::UI::Document {

namespace Doc = Vesk::Document;

namespace {
QString storedSettingsPath()
{
    // No separator is added, so the configuration path must end with one.
    return Settings::getUserConfigPath() + QStringLiteral("DisplaySettings.bin");
}

void storeCurrent()
{
    // QSaveFile writes to a temporary file and replaces the old one on commit(), so a failed save
    // leaves the earlier settings in place.
    QSaveFile file(storedSettingsPath());
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning("The display settings cannot be saved: %s", qPrintable(file.errorString()));
        return;
    }
    QDataStream out(&file);
    // Must match the version set in restoreStored(), or the saved bytes may be read differently.
    out.setVersion(QDataStream::Qt_5_15);
    out << Core::DocumentSettingData::instance();
    // After a stream error commit() is not reached, and the half-written file is dropped.
    if (out.status() != QDataStream::Ok || !file.commit())
        qWarning("The display settings cannot be saved: %s", qPrintable(file.errorString()));
}
} // namespace

void DisplaySettings::restoreStored()
{
    // Shared by all pages: the second and later calls neither read the file again nor connect the
    // saving twice.
    static bool done = false;
    if (done)
        return;
    done = true;
    QFile file(storedSettingsPath());
    if (file.open(QIODevice::ReadOnly)) {
        QDataStream in(&file);
        in.setVersion(QDataStream::Qt_5_15);
        // Read into a local object, so that a file cut short, or one with bytes left over, does
        // not reach the global settings.
        Core::DocumentSettingData stored;
        in >> stored;
        // A damaged file is left alone: the defaults hold until the next change.
        if (in.status() == QDataStream::Ok && in.atEnd())
            Core::DocumentSettingData::setGlobalDocumentSettingData(stored);
        else
            qWarning("The saved display settings are damaged; the defaults are used.");
    }
    // Connected after the loading, so that restoring the settings does not itself cause a save.
    QObject::connect(ApplicationController::instance(), &ApplicationController::broadCastGlobalDocumentSettings,
                     ApplicationController::instance(), &storeCurrent);
}

DisplaySettings::DisplaySettings(DocumentWidget& page, DocumentPlace& place, std::shared_ptr<IParser> parser)
    : QObject(&page), m_page(page), m_place(place), m_parser(std::move(parser))
{
    setVisiblePageMark(m_showPageMark);
}

// A given unit wins and cuts the page off from the page break setting; null makes the page follow
// it. With null and showPageBreak true the result is Page, with false Parag.
Doc::ItemUnit DisplaySettings::chooseItemUnit(const Doc::ItemUnit* given)
{
    m_pageBreakFollowsSettings = given == nullptr;
    if (given)
        return *given;
    return m_settings.showPageBreak ? Doc::ItemUnit::Page : Doc::ItemUnit::Parag;
}

void DisplaySettings::layOutPages(bool pages)
{
    if (pages)
        m_parser->setFlags(ParserSettings::PageLayout);
    else
        m_parser->resetFlags(ParserSettings::PageLayout);
}

void DisplaySettings::setShowPageBreak(bool show)
{
    // A page with a unit of its own must not carry its choice into the settings, which are
    // published for the other pages.
    if (m_pageBreakFollowsSettings)
        m_settings.showPageBreak = show;
    // The parser is switched before the model changes its unit, so that text parsed from then on
    // has the new layout.
    layOutPages(show);
    if (auto* model = qobject_cast<Doc::Model*>(m_page.model())) {
        m_place.setItemUnit(show ? Doc::ItemUnit::Page : Doc::ItemUnit::Parag);
        model->setItemUnit(m_place.itemUnit(), Doc::StoryType::MainText, QString());
    }
}

void DisplaySettings::onShowPageBreak(bool show)
{
    setShowPageBreak(show);
    Core::DocumentSettingData::setGlobalDocumentSettingData(m_settings);
    // Once the view has laid its text out again, the page shown before
    // comes back; the range it reports is not needed.
    QPointer<DisplaySettings> self(this);
    Core::ILazyTextView* view = m_page.lazyTextView();
    // The answer may come after this object is gone or its book closed, hence the QPointer and the
    // document test.
    view->rangeAt(QPoint(view->width() / 2, view->height() / 2), [self](DocumentPlace::RangePointer) {
        if (!self || !self->m_place.document())
            return;
        PageGuard().run(PageGuard::Report::Log,
                        QT_TRANSLATE_NOOP("vesk", "The page shown cannot be read."), [&] {
            if (const auto page = self->m_place.pageShown())
                self->m_page.setPage(page);
        });
    });
}

void DisplaySettings::setShowFootnote(bool show)
{
    m_settings.showFootnote = show;
    if (auto* model = qobject_cast<Doc::Model*>(m_page.model()))
        model->showFootnote(showsFootnotes());
}

void DisplaySettings::onShowFootnote(bool show)
{
    setShowFootnote(show);
    publish();
}

void DisplaySettings::setParserFlag(int flag, bool on)
{
    // A copy is changed and set back whole, which keeps the other flags: with flags 5, switching 4
    // off leaves 1. The view must then be updated to show the change.
    ParserSettings settings = m_parser->getParserSettings();
    if (on)
        settings.flags |= flag;
    else
        settings.flags &= ~flag;
    m_parser->setParserSettings(settings);
    m_page.lazyTextView()->updateView();
}

void DisplaySettings::setShowDiacritics(bool show)
{
    m_settings.showDiacritics = show;
    setParserFlag(ParserSettings::ShowDiacritics, show);
}

void DisplaySettings::setShowEndOfLine(bool show)
{
    m_settings.showEndOfLine = show;
    setParserFlag(ParserSettings::ShowEndOfLine, show);
}

void DisplaySettings::setShowCaret(bool show)
{
    m_settings.showCaret = show;
    m_page.lazyTextView()->setCaretBrowsingMode(show);
}

void DisplaySettings::setZoomFactor(double factor)
{
    m_settings.zoomFactor = factor;
    m_page.lazyTextView()->setZoomFactor(factor);
}

void DisplaySettings::setBackColor(const QString& color)
{
    // The first colour a page gets is not counted as a change, nor is the same colour set again.
    if (!m_settings.backColor.isEmpty() && m_settings.backColor != color)
        AnalyticsUtil::instance()->trackChangeColor(color);
    m_settings.backColor = color;
    // With page layout the colour goes to the sheets and the body takes the margin colour; without
    // it the body takes the colour. The flag is read now, so the layout must be set before this
    // call.
    if (m_parser->getParserSettings().has(ParserSettings::PageLayout))
        m_backgroundCss = QStringLiteral("<style>body{background-color: %1;} .vesk-page-layout "
                                         "{background-color:%2;}</style>")
                              .arg(Vesk::getColor(QStringLiteral("BgMarginPage")), color);
    else
        m_backgroundCss = QStringLiteral("<style>body {background-color:%1;}</style>").arg(color);
    updateLazyTextViewCss();
}

void DisplaySettings::setStyle(const QString& style)
{
    m_settings.style = style;
    updateLazyTextViewCss();
}

void DisplaySettings::onStyleIndexChanged(int index)
{
    // Counted from 1 for tracking: index 0 is reported as 1.
    if (index != m_settings.styleIndex)
        AnalyticsUtil::instance()->trackChangeStyle(QString::number(index + 1));
    m_settings.styleIndex = index;
    // Holds a whole link element, not a bare path, because updateLazyTextViewCss() puts it in
    // front of the other CSS as it stands.
    m_settings.style = QStringLiteral("<link id=\"mainStyle\"  rel=\"stylesheet\" href=\"%1\">")
                           .arg(Settings::getCssStyleFilePath(index));
    updateLazyTextViewCss();
    publish();
}

void DisplaySettings::publish()
{
    Core::DocumentSettingData::setGlobalDocumentSettingData(m_settings);
}

bool DisplaySettings::takeOver()
{
    const Core::DocumentSettingData& current = Core::DocumentSettingData::instance();
    // A page that meets the settings it has just published finds them equal and stops here, so
    // publishing does not go round in circles.
    if (current == m_settings)
        return false;
    // Copied whole before the setters run: setBackColor() publishes m_settings, and a half-updated
    // copy would overwrite the global one. The colour also matches by then, so it is not tracked
    // as a change.
    m_settings = current;
    if (auto* model = qobject_cast<Doc::Model*>(m_page.model()))
        model->showFootnote(showsFootnotes());
    setShowDiacritics(m_settings.showDiacritics);
    setShowEndOfLine(m_settings.showEndOfLine);
    // A page that was given its own unit keeps it, whatever the global setting says.
    if (m_pageBreakFollowsSettings)
        setShowPageBreak(m_settings.showPageBreak);
    m_page.lazyTextView()->setCaretBrowsingMode(m_settings.showCaret);
    // Comes after the page break, whose layout flag decides the form of the CSS. It also brings in
    // the new style, since it sets the whole CSS again.
    setBackColor(m_settings.backColor);
    m_page.lazyTextView()->setZoomFactor(m_settings.zoomFactor);
    return true;
}

void DisplaySettings::setHideFootnoteLink()
{
    if (m_parser)
        m_parser->setFlags(ParserSettings::HideFootnoteLinks);
}

void DisplaySettings::setVisiblePageMark(bool visible)
{
    // Kept even without a parser. The parser's flag has the opposite sense: it is set to hide the
    // marks.
    m_showPageMark = visible;
    if (!m_parser)
        return;
    if (visible)
        m_parser->resetFlags(ParserSettings::HidePageMarkSymbols);
    else
        m_parser->setFlags(ParserSettings::HidePageMarkSymbols);
}

void DisplaySettings::updateLazyTextViewCss()
{
    // Every change of the CSS also publishes the settings, so setBackColor() and setStyle() reach
    // beyond this page.
    Core::DocumentSettingData::setGlobalDocumentSettingData(m_settings);
    // Book Info's labels are words of the interface, not of the book: they
    // take the interface's face rather than the book style's serif.
    m_interfaceFace = QGuiApplication::font().family();
    QString face = m_interfaceFace;
    // The name ends up in a quoted string inside a style element; a quote or an angle bracket in
    // it could end either one early.
    face.remove(QLatin1Char('"')).remove(QLatin1Char('<')).remove(QLatin1Char('>'));
    const QString labels =
        QStringLiteral("<style>.vesk-bookinfo-label, .vesk-bookinfo-heading {font-family: \"%1\";}</style>")
            .arg(face);
    // The order counts: between CSS rules of equal weight the later one wins, so the background
    // and label rules come after the style sheet.
    m_page.lazyTextView()->setWidgetCSS(QStringList{m_settings.style + m_backgroundCss + labels});
}

void DisplaySettings::followInterfaceFace()
{
    // Without this test each call would set the CSS and publish the settings for nothing.
    if (QGuiApplication::font().family() != m_interfaceFace)
        updateLazyTextViewCss();
}

void DisplaySettings::applyBackColor()
{
    // An empty colour means none was chosen yet; the theme's background is then stored as the
    // page's colour.
    setBackColor(m_settings.backColor.isEmpty() ? Vesk::getColor(QStringLiteral("Background"))
                                                : m_settings.backColor);
    publish();
}

void DisplaySettings::fillPanel(const RelatedWidgets& widgets)
{
    Core::DocumentSettingWidget* panel = widgets.settingWidget;
    if (!panel)
        return;
    const Core::DocumentSettingData& settings = m_settings;
    // Diacritics and line ends are read from the parser, and the caret from the view, so the pane
    // shows what is in force on this page.
    const ParserSettings& flags = m_parser->getParserSettings();
    panel->setFootnoteCheckState(settings.showFootnote);
    panel->setDiacriticsCheckState(flags.has(ParserSettings::ShowDiacritics));
    panel->setEndOfLineCheckState(flags.has(ParserSettings::ShowEndOfLine));
    panel->setShowCaretCheckState(m_page.lazyTextView()->caretBrowsingMode());
    panel->setStyleIndex(settings.styleIndex);
    if (Core::ZoomWidget* zoom = widgets.zoomWidget)
        zoom->setZoomValue(float(settings.zoomFactor));
    // A page with its own unit shows that unit: given Page, the box is ticked even if the setting
    // is off.
    panel->setPageBreakesCheckState(m_pageBreakFollowsSettings ? settings.showPageBreak
                                                               : m_place.itemUnit() == Doc::ItemUnit::Page);
    {
        // The page has the colour already: the pane only shows it.
        const QSignalBlocker quiet(panel);
        panel->setDefaultColor(settings.backColor);
    }
    if (m_place.document())
        panel->setDocumentLanguage(m_place.document()->getLanguage());
}

} // namespace Vesk::UI::Document
