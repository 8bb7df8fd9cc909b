/*
 * Shows a table of query operators whose links write into a line edit or explain the operator. The
 * constructor fills m_operators and makes one row of labels per entry, and each link carries its
 * row number as its address. A click hands that number to one of three slots, which check it with
 * rowOf, act on the target line if one is set, and then close the popup that holds the panel. Row
 * numbers are thus shared by the links, m_operators and m_descriptionLabels, which must stay in
 * the same order.
 */
#include "Vesk/UI/Core/SearchOperators/SearchOperatorsWidget.h"

#include "core/i18n/Translation.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWhatsThis>

namespace Vesk::UI::Core {

namespace {


// Adds one column to the row and returns its layout; the column's widget is reached later through
// parentWidget(). The columns are laid out apart from each other, so their rows line up only
// because they share the same spacing and upper and lower margins and get one label per operator.
QVBoxLayout* column(QWidget* parent, QHBoxLayout* row, const char* name, const char* layoutName, int sideMargin)
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(widget);
    layout->setObjectName(QLatin1String(layoutName));
    layout->setSpacing(5);
    layout->setContentsMargins(sideMargin, 5, sideMargin, 5);
    row->addWidget(widget);
    return layout;
}

} // namespace

SearchOperatorsWidget::SearchOperatorsWidget(QWidget* parent) : QWidget(parent), m_popup(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("SearchOperators"));
    resize(436, 237);
    setWindowTitle(QStringLiteral("SearchOperators"));

    auto* outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* background = new QWidget(this);
    background->setObjectName(QStringLiteral("widget"));
    background->setProperty("veskStyleSheetType", QStringLiteral("veskBackgroundColor"));
    outer->addWidget(background);
    auto* vertical = new QVBoxLayout(background);
    vertical->setObjectName(QStringLiteral("verticalLayout"));
    vertical->setSpacing(0);
    vertical->setContentsMargins(0, 0, 0, 0);
    auto* container = new QWidget(background);
    container->setObjectName(QStringLiteral("operatorsContainer"));
    container->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    vertical->addWidget(container);
    auto* row = new QHBoxLayout(container);
    row->setObjectName(QStringLiteral("horizontalLayout_2"));
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* symbols = column(container, row, "symbolColumn", "verticalLayout_5", 5);
    QVBoxLayout* titles = column(container, row, "titleColumn", "verticalLayout_4", 5);
    QVBoxLayout* examples = column(container, row, "exampleColumn", "verticalLayout_3", 5);
    QVBoxLayout* descriptions = column(container, row, "descriptionColumn", "verticalLayout_2", 10);

    const QString quote = QStringLiteral("\"");
    // The texts are translated here, once, so a panel keeps the language it was made in. The key,
    // not the symbol, names an entry: "*" occurs twice, as a wildcard and as the query for all
    // results. An example is also put into the search line as it stands, so a translation must
    // remain a valid query.
    m_operators = {
        {QStringLiteral("exactPhrase"), quote + quote, vesk::tr("Phrase without distance"),
         vesk::tr("\"agile methodology\"", "Search Operator Example"),
         vesk::tr("Finds the words between the quotation marks side by side, in this order.")},
        {QStringLiteral("must"), QStringLiteral("+"), vesk::tr("Required match"),
         vesk::tr("+methodology", "Search Operator Example"),
         vesk::tr("Finds only results that hold the word after the plus sign.")},
        {QStringLiteral("mustNot"), QStringLiteral("-"), vesk::tr("Prohibited match"),
         vesk::tr("-methodology", "Search Operator Example"),
         vesk::tr("Leaves out the results that hold the word after the minus sign.")},
        {QStringLiteral("sloppyPhrase"), quote + quote + QStringLiteral("~"), vesk::tr("Phrase with max distance"),
         vesk::tr("\"agile methodology\"~2", "Search Operator Example"),
         vesk::tr("Finds the words between the quotation marks with at most the given number of words "
                  "between them.")},
        {QStringLiteral("zeroOrMore"), QStringLiteral("*"), vesk::tr("Zero or more characters"),
         vesk::tr("method*", "Search Operator Example"),
         vesk::tr("Stands for any run of characters, or none, inside or at the end of a word.")},
        {QStringLiteral("zeroOrOne"), QStringLiteral("?"), vesk::tr("Zero or one character"),
         vesk::tr("met?odology", "Search Operator Example"), vesk::tr("Stands for one character, or none, inside a word.")},
        {QStringLiteral("fuzzy"), QStringLiteral("~"), vesk::tr("Similar term"),
         vesk::tr("metodolojy~0.8", "Search Operator Example"),
         vesk::tr("Finds words spelt like the word before the tilde; the number, from 0 to 1, says how alike "
                  "they must be.")},
        {QStringLiteral("allResults"), QStringLiteral("*"), vesk::tr("All results"), QStringLiteral("*"),
         vesk::tr("Finds every document.")},
        {QStringLiteral("boost"), QStringLiteral("^"), vesk::tr("Boosting query"),
         vesk::tr("agile^2.0 methodology^0.5", "Search Operator Example"),
         vesk::tr("Gives the word before the caret more weight (above 1) or less (below 1) in the order of "
                  "the results.")},
        {QStringLiteral("group"), QStringLiteral("()"), vesk::tr("Grouping queries"),
         vesk::tr("+(agile extreme) +methodology", "Search Operator Example"),
         vesk::tr("Groups the words between the brackets so that one operator applies to all of them.")},
    };

    const QString exampleLabel = vesk::tr("Example: ");
    const QString descriptionText = vesk::tr("Description");
    // %1 is the visible text and %2 the row. Both are filled by one arg() call, which replaces
    // them in a single pass, so a percent sign in a translated text is not taken for a
    // placeholder. For the second entry the text is "+" and the address is "1".
    const QString link = QStringLiteral("<a href=\"%2\" style=\"text-decoration: none\">%1</a>");
    for (int i = 0; i < m_operators.size(); ++i) {
        const Operator& op = m_operators.at(i);
        const QString row = QString::number(i);
        // Symbols and examples hold quotation marks and could hold other characters with a meaning
        // in HTML, so they are escaped for display. The slots read the unescaped text from
        // m_operators instead of from the label.
        auto* symbol = new QLabel(link.arg(op.symbol.toHtmlEscaped(), row), symbols->parentWidget());
        symbol->setObjectName(QStringLiteral("labelSymbol-") + op.key);
        connect(symbol, &QLabel::linkActivated, this, &SearchOperatorsWidget::symbolLinkActivated);
        symbols->addWidget(symbol);
        auto* title = new QLabel(op.title.toHtmlEscaped(), titles->parentWidget());
        title->setObjectName(QStringLiteral("labelTitle-") + op.key);
        titles->addWidget(title);
        auto* example = new QLabel(exampleLabel.toHtmlEscaped() + link.arg(op.example.toHtmlEscaped(), row),
                                   examples->parentWidget());
        example->setObjectName(QStringLiteral("labelExample-") + op.key);
        connect(example, &QLabel::linkActivated, this, &SearchOperatorsWidget::exampleLinkActivated);
        examples->addWidget(example);
        auto* description = new QLabel(link.arg(descriptionText.toHtmlEscaped(), row), descriptions->parentWidget());
        description->setObjectName(QStringLiteral("labelDesc-") + op.key);
        description->setWhatsThis(op.description);
        connect(description, &QLabel::linkActivated, this, &SearchOperatorsWidget::descriptionLinkActivated);
        descriptions->addWidget(description);
        // Appended in row order, so that descriptionLinkActivated can find the label by its row
        // number.
        m_descriptionLabels.append(description);
    }
    // The panel filters its own events, so eventFilter sees a press before the panel's normal
    // handling can ignore it and let it travel on to the menu.
    installEventFilter(this);
}

bool SearchOperatorsWidget::eventFilter(QObject* watched, QEvent* event)
{
    // A click between the links must not close the menu the panel sits in.
    if (watched == this &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        return true;
    return QWidget::eventFilter(watched, event);
}

// Turns a link address back into a row, or -1 if it is not a number or lies outside the table.
// With ten operators "9" gives 9, while "10" and "abc" give -1. The callers index their lists with
// the result, so they must test it first.
int SearchOperatorsWidget::rowOf(const QString& link) const
{
    bool ok = false;
    const int row = link.toInt(&ok);
    return ok && row >= 0 && row < m_operators.size() ? row : -1;
}

void SearchOperatorsWidget::closePopup()
{
    if (m_popup)
        m_popup->hide();
}

// Inserts at the cursor and replaces a selection, leaving the rest of the query alone. For a
// phrase both quotation marks go in and the cursor ends up behind them. Without a target, or with
// a bad link, the click just closes the popup.
void SearchOperatorsWidget::symbolLinkActivated(const QString& link)
{
    const int row = rowOf(link);
    if (row >= 0 && m_target)
        m_target->insert(m_operators.at(row).symbol);
    closePopup();
}

// Unlike a symbol, an example replaces the whole text of the line, since it is a complete query.
void SearchOperatorsWidget::exampleLinkActivated(const QString& link)
{
    const int row = rowOf(link);
    if (row >= 0 && m_target)
        m_target->setText(m_operators.at(row).example);
    closePopup();
}

void SearchOperatorsWidget::descriptionLinkActivated(const QString& link)
{
    const int row = rowOf(link);
    if (row >= 0) {
        // The description stays on screen after the menu has closed.
        QLabel* label = m_descriptionLabels.at(row);
        // The place just below the label is worked out while the menu is still open. The null
        // widget leaves the text unattached to the label, which is about to be hidden.
        QWhatsThis::showText(label->mapToGlobal(QPoint(0, label->height())), label->whatsThis(), nullptr);
    }
    closePopup();
}

} // namespace Vesk::UI::Core
