#pragma once

#include "platform/os/Export.h"
#include "Vesk/UI/Bibliography/About/AboutDatabase.h"
#include "Vesk/UI/Core/Relation/IRelation.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

class QLineEdit;
#include <QPushButton>
class QSplitter;
class QTextBrowser;
class QTreeView;

namespace Vesk {
class TreeModel;
}

namespace Vesk::UI::Core {
class ZoomWidget;
}

namespace Vesk::UI::Bibliography {

// A text of paragraphs with its table of contents beside it: the book
// information, an introduction or a biography. Picking an entry of the
// contents shows the paragraph it leads to. A right-click on the text asks
// for its panel's text menu; Ctrl with the wheel, or the zoom keys, zoom the
// text, through the panel's zoom control when it has one.
class VESK_EXPORT AboutView : public QWidget, public Core::IRelation
{
    Q_OBJECT
    Q_INTERFACES(Vesk::UI::Core::IRelation)
public:
    explicit AboutView(QWidget* parent = nullptr);
    ~AboutView() override;

    // Paragraphs of ready HTML, without contents.
    void setHtmlParagraphs(const QStringList& paragraphs);
    // An about text: its Content rows as plain text, its contents from the
    // root entry. The text's database stays open while the contents show.
    void setAboutText(const AboutText& text);
    // One line in place of a text, such as "No Data Exist This Time".
    void setNotice(const QString& notice);

    // Shows the paragraph of a Content row id; false when the text has none.
    bool showContent(int contentId);
    // Text size in percent of the normal size, held within 40 to 500.
    void setZoomPercent(int percent);
    int zoomPercent() const { return m_zoomPercent; }
    // One step of 10 percent up or down.
    void zoomIn();
    void zoomOut();

    // A zoom control of the panel drives the zoom; "Find" with a text
    // selects its next occurrence.
    void addRelatedWidget(QObject* widget, Core::WidgetRole role) override;
    void triggered(QAction* action) override;
    // Selects the next occurrence of a text, from the start when there is
    // none after the cursor; false when the text has none.
    bool findText(const QString& text);

    QTextBrowser* textBrowser() const { return m_text; }
    QTreeView* contentsView() const { return m_contents; }
    TreeModel* contentsModel() const { return m_model; }
    // The checkable button that shows or hides the contents.
    QPushButton* contentsButton() const { return m_contentsButton; }
    void setContentsButton(QPushButton* button);
    // The checkable button that shows the find pane in place of the
    // contents; Return in its line selects the next occurrence.
    void setFindButton(QPushButton* button);
    QWidget* findPane() const { return m_findPane; }
    QLineEdit* findLine() const { return m_findLine; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setParagraphs(const QStringList& html, const QVector<int>& ids, Qt::LayoutDirection direction);
    void setContents(std::shared_ptr<Toc> root, std::shared_ptr<Db::Database> database);
    void onEntryActivated(const QModelIndex& index);
    void updateContentsPane();

    QSplitter* m_splitter;
    QTreeView* m_contents;
    QTextBrowser* m_text;
    QWidget* m_findPane;
    QLineEdit* m_findLine;
    TreeModel* m_model = nullptr;
    std::shared_ptr<Db::Database> m_database;
    QPointer<QPushButton> m_contentsButton;
    QPointer<QPushButton> m_findButton;
    QSet<int> m_ids; // the Content rows shown
    QPointer<Core::ZoomWidget> m_zoomControl;
    qreal m_baseFontSize = 0;
    int m_zoomPercent = 100;
};

} // namespace Vesk::UI::Bibliography
