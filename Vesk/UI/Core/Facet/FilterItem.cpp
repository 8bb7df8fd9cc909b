/*
 * Builds a small widget for one piece of text: a close button beside a button that shows the text,
 * cut when long, with an optional count. The constructor and setCount() both go through setText(),
 * which puts the full form in the window title and the short one on the button. Title changes are
 * passed on to that button's tool tip, so the uncut text can still be read there.
 */
#include "Vesk/UI/Core/Facet/FilterItem.h"

#include "core/text/TextDirection.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVariant>

namespace {

constexpr int kLongText = 30;
constexpr int kMaxCutBack = 20;

} // namespace

// Starts without a parent, so the maker must give it one or delete it.
FilterItem::FilterItem(const QString& text, const QString& itemId, int count)
    : QWidget(nullptr), m_itemId(itemId), m_count(count)
{
    setObjectName(QStringLiteral("FilterItem"));
    resize(94, 27);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(3, 3, 3, 3);
    auto* background = new QWidget(this);
    background->setObjectName(QStringLiteral("widget"));
    background->setProperty("veskStyleSheetType", QStringLiteral("FilterItemWidget"));
    outer->addWidget(background);
    auto* inner = new QHBoxLayout(background);
    inner->setObjectName(QStringLiteral("horizontalLayout_2"));
    inner->setSpacing(4);
    inner->setContentsMargins(5, 0, 5, 0);
    m_close = new QPushButton(background);
    m_close->setObjectName(QStringLiteral("closeBtn"));
    m_close->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_close->setMinimumSize(16, 16);
    m_close->setProperty("veskStyleSheetType", QStringLiteral("btnMinClose"));
    m_item = new QPushButton(background);
    m_item->setObjectName(QStringLiteral("itemBtn"));
    m_item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_item->setMinimumSize(0, 20);
    m_item->setProperty("veskStyleSheetType", QStringLiteral("FilterItemButton"));
    inner->addWidget(m_close);
    inner->addWidget(m_item);
    connect(m_close, &QPushButton::clicked, this, &FilterItem::click);
    connect(this, &QWidget::windowTitleChanged, m_item, &QWidget::setWindowTitle);
    connect(this, &QWidget::windowTitleChanged, m_item, &QWidget::setToolTip);
    // Comes last because it writes to m_item, and the first title reaches the tool tip only
    // through the connections above.
    setText(text);
}

void FilterItem::setText(const QString& text)
{
    m_text = text;
    const QString format = QStringLiteral("%1 (%L2)");
    const QString title = m_count >= 0 ? format.arg(text).arg(m_count) : text;
    setWindowTitle(Vesk::Utility::prependRLE_LRE(title));

    QString shortText = text;
    // With no blank in reach, 40 letters become the first 10 (30 - 20) and the dots; if the 25th
    // character is the last blank, 5 are cut and the blank stays before the dots.
    if (text.size() > kLongText) {
        shortText = text.left(kLongText);
        // Back to the last blank, but not by more than a few letters.
        for (int i = 0; i < kMaxCutBack && !shortText.isEmpty() && shortText.back() != QLatin1Char(' '); ++i)
            shortText.chop(1);
        shortText += QStringLiteral("...");
    }
    const QString shown = m_count >= 0 ? format.arg(shortText).arg(m_count) : shortText;
    m_item->setText(Vesk::Utility::prependRLE_LRE(shown));
}

void FilterItem::setCount(int count)
{
    m_count = count;
    // Starts again from the full m_text, so repeated count changes don't shorten it further.
    setText(m_text);
}

QString FilterItem::buttonText() const
{
    return m_item->text();
}

void FilterItem::click()
{
    emit clicked(false);
}
