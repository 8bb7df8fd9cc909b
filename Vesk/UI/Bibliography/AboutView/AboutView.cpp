#include "Vesk/UI/Bibliography/AboutView/AboutView.h"

#include "core/models/Roles.h"
#include "core/models/TreeModel.h"
#include "platform/db/Database.h"

#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QTreeView>
#include <QVBoxLayout>

namespace Vesk::UI::Bibliography {

namespace {
QString anchorOf(int contentId)
{
    return QStringLiteral("content%1").arg(contentId);
}
} // namespace

AboutView::AboutView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->setChildrenCollapsible(false);
    m_contents = new QTreeView(m_splitter);
    m_contents->setObjectName(QStringLiteral("contentsView"));
    m_contents->setHeaderHidden(true);
    m_contents->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_text = new QTextBrowser(m_splitter);
    m_text->setObjectName(QStringLiteral("textBrowser"));
    m_text->setOpenLinks(false);
    m_splitter->addWidget(m_contents);
    m_splitter->addWidget(m_text);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 3);
    layout->addWidget(m_splitter);
    m_baseFontSize = m_text->font().pointSize();
    connect(m_contents, &QTreeView::activated, this, &AboutView::onEntryActivated);
    connect(m_contents, &QTreeView::clicked, this, &AboutView::onEntryActivated);
    m_contents->hide();
}

AboutView::~AboutView() = default;

void AboutView::setContentsButton(QPushButton* button)
{
    m_contentsButton = button;
    if (!button)
        return;
    button->setCheckable(true);
    button->setChecked(true);
    connect(button, &QPushButton::toggled, this, [this] { updateContentsPane(); });
    updateContentsPane();
}

void AboutView::updateContentsPane()
{
    const bool hasEntries = m_model && m_model->rowCount() > 0;
    if (m_contentsButton)
        m_contentsButton->setEnabled(hasEntries);
    m_contents->setVisible(hasEntries && (!m_contentsButton || m_contentsButton->isChecked()));
}

void AboutView::setParagraphs(const QStringList& html, const QVector<int>& ids, Qt::LayoutDirection direction)
{
    QString body;
    m_ids.clear();
    for (int i = 0; i < html.size(); ++i) {
        if (i < ids.size()) {
            m_ids.insert(ids.at(i));
            body += QStringLiteral("<p><a name=\"%1\">%2</a></p>").arg(anchorOf(ids.at(i)), html.at(i));
        } else {
            body += QStringLiteral("<p>%1</p>").arg(html.at(i));
        }
    }
    const bool rtl = direction == Qt::RightToLeft;
    m_text->setHtml(QStringLiteral("<html><body dir=\"%1\">%2</body></html>")
                        .arg(rtl ? QStringLiteral("rtl") : QStringLiteral("ltr"), body));
    m_text->document()->setDefaultTextOption([&] {
        QTextOption option = m_text->document()->defaultTextOption();
        option.setTextDirection(direction);
        return option;
    }());
}

void AboutView::setContents(std::shared_ptr<Toc> root, std::shared_ptr<Db::Database> database)
{
    // The old model goes later: a view may still be painting it.
    if (m_model) {
        m_contents->setModel(nullptr);
        m_model->deleteLater();
        m_model = nullptr;
    }
    m_database = std::move(database);
    if (root) {
        m_model = new TreeModel(root, this, false);
        m_contents->setModel(m_model);
        m_contents->expandToDepth(0);
    }
    updateContentsPane();
}

void AboutView::setHtmlParagraphs(const QStringList& paragraphs)
{
    setContents(nullptr, nullptr);
    setParagraphs(paragraphs, {}, layoutDirection());
}

void AboutView::setAboutText(const AboutText& text)
{
    QStringList html;
    html.reserve(text.contents.size());
    for (const QString& content : text.contents)
        html << content.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    // An English text reads left to right in any interface.
    setParagraphs(html, text.contentIds,
                  text.contents.value(0).isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    setContents(text.root, text.database);
}

void AboutView::setNotice(const QString& notice)
{
    setContents(nullptr, nullptr);
    setParagraphs({notice.toHtmlEscaped()}, {}, layoutDirection());
}

bool AboutView::showContent(int contentId)
{
    if (!m_ids.contains(contentId))
        return false;
    m_text->scrollToAnchor(anchorOf(contentId));
    return true;
}

void AboutView::onEntryActivated(const QModelIndex& index)
{
    const auto node = index.data(TreeNodeRole).value<std::shared_ptr<ITreeNode>>();
    if (const auto entry = std::dynamic_pointer_cast<Toc>(node))
        showContent(entry->getContentKey());
}

void AboutView::setZoomPercent(int percent)
{
    QFont font = m_text->font();
    if (m_baseFontSize > 0)
        font.setPointSizeF(m_baseFontSize * qBound(10, percent, 500) / 100.0);
    m_text->setFont(font);
}

} // namespace Vesk::UI::Bibliography
