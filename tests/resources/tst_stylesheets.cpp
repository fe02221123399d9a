// The two application style sheets: they parse, every image they name resolves through the
// resources search path, the rules other code relies on are there, and every top-level
// window and popup gets an opaque background over the transparent application palette.
#include "app/Identity.h"
#include "app/NewVersionDialog.h"
#include "base/Utils.h"
#include "client/DebugDialog.h"
#include "ui/MahjongDialog.h"

#include "support/TestEnv.h"

#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QToolButton>
#include <QToolTip>

#include <functional>
#include <memory>

namespace {

// Both sheets are read through the "resources:" prefix, so reading them depends on initTestCase
// having registered the bundles and search paths; data functions run after it, so they can read
// the sheets too.
const QString defaultSheetPath = QStringLiteral("resources:/defaultui.css");
const QString customSheetPath = QStringLiteral("resources:/customui.css");

// One property and value pair from a rule body; parseSheet trims the property and collapses the
// whitespace in the value.
struct Declaration {
    QString property;
    QString value;
};

// Each comma-separated selector is stored with its whitespace collapsed, so lookups in valueFor
// must use the single-spaced form, e.g. "PlayerWidget TimerView".
struct Rule {
    QStringList selectors;
    QList<Declaration> declarations;
};

// Every structural fault found is appended to errors; a sheet counts as good only when errors is
// empty.
struct Sheet {
    QList<Rule> rules;
    QStringList errors;
};

// Collapses each run of whitespace, newlines included, to one space and trims the ends, so "a\n
// b " becomes "a b"; selectors and values both pass through it, so comparisons ignore layout.
QString simplified(const QString& text)
{
    return text.simplified();
}

// Properties the Qt style-sheet engine knows; anything else is silently ignored by Qt, so a
// misspelt name would go unnoticed without this list.
const QSet<QString>& knownProperties()
{
    // Built once per process; names starting with qproperty- bypass this list in parseSheet
    // because they set widget properties instead.
    static const QSet<QString> known {
        "alternate-background-color",
        "background",
        "background-color",
        "background-image",
        "background-repeat",
        "background-position",
        "background-attachment",
        "background-clip",
        "background-origin",
        "border",
        "border-top",
        "border-right",
        "border-bottom",
        "border-left",
        "border-color",
        "border-top-color",
        "border-right-color",
        "border-bottom-color",
        "border-left-color",
        "border-image",
        "border-radius",
        "border-top-left-radius",
        "border-top-right-radius",
        "border-bottom-right-radius",
        "border-bottom-left-radius",
        "border-style",
        "border-top-style",
        "border-right-style",
        "border-bottom-style",
        "border-left-style",
        "border-width",
        "border-top-width",
        "border-right-width",
        "border-bottom-width",
        "border-left-width",
        "bottom",
        "button-layout",
        "color",
        "dialogbuttonbox-buttons-have-icons",
        "font",
        "font-family",
        "font-size",
        "font-style",
        "font-weight",
        "gridline-color",
        "height",
        "icon",
        "icon-size",
        "image",
        "image-position",
        "left",
        "lineedit-password-character",
        "lineedit-password-mask-delay",
        "margin",
        "margin-top",
        "margin-right",
        "margin-bottom",
        "margin-left",
        "max-height",
        "max-width",
        "messagebox-text-interaction-flags",
        "min-height",
        "min-width",
        "opacity",
        "outline",
        "outline-color",
        "outline-offset",
        "outline-style",
        "outline-radius",
        "outline-bottom-left-radius",
        "outline-bottom-right-radius",
        "outline-top-left-radius",
        "outline-top-right-radius",
        "padding",
        "padding-top",
        "padding-right",
        "padding-bottom",
        "padding-left",
        "paint-alternating-row-colors-for-empty-area",
        "placeholder-text-color",
        "position",
        "right",
        "selection-background-color",
        "selection-color",
        "show-decoration-selected",
        "spacing",
        "subcontrol-origin",
        "subcontrol-position",
        "titlebar-show-tooltips-on-buttons",
        "widget-animation-duration",
        "text-align",
        "text-decoration",
        "top",
        "width",
    };
    return known;
}

// Splits `text` at `separator` outside quotes and parentheses.
QStringList splitOutside(const QString& text, QChar separator)
{
    // Tracing "a(b,c),d" with ',': the inner comma is seen at depth 1 and kept, giving "a(b,c)"
    // and "d".
    QStringList parts;
    QString current;
    int depth = 0;
    QChar quote;
    for (QChar c : text) {
        // Inside a quoted run only the matching quote matters, so separators and parentheses in a
        // quoted qproperty string are kept.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == separator && depth == 0) {
            // The separator itself is dropped, because continue skips the append below.
            parts << current;
            current.clear();
            continue;
        }
        current += c;
    }
    // The last piece is always pushed, so "" gives one empty part and "x;" gives "x" plus an empty
    // part; parseSheet skips empty declarations but reports empty selectors.
    parts << current;
    return parts;
}

// A strict reading of the sheet's structure: comments, rule sets, declarations. Qt's own
// parser drops a broken rule set without a word, so this one reports every fault.
Sheet parseSheet(const QString& text)
{
    Sheet sheet;
    QString stripped;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0) {
                // Parsing stops with no rules, so sheetsParse also fails its non-empty rules
                // check.
                sheet.errors << QStringLiteral("unterminated comment");
                return sheet;
            }
            i = end + 1;
            stripped += u' ';
            continue;
        }
        stripped += text.at(i);
    }

    qsizetype pos = 0;
    // Each pass consumes one "selectors { body }" starting at pos.
    while (pos < stripped.size()) {
        const qsizetype open = stripped.indexOf(u'{', pos);
        if (open < 0) {
            // Only whitespace may follow the last rule; a selector left without a body is reported
            // here.
            if (!stripped.mid(pos).trimmed().isEmpty())
                sheet.errors << QStringLiteral("text after the last rule: %1").arg(stripped.mid(pos).trimmed());
            break;
        }
        qsizetype close = open + 1;
        QChar quote;
        // Finds the first unquoted brace after the opening one; a nested '{' also stops the scan
        // and is then reported as an unclosed rule set, e.g. "A { x: y; B { }" reports A.
        for (; close < stripped.size(); ++close) {
            const QChar c = stripped.at(close);
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'{') {
                break;
            } else if (c == u'}') {
                break;
            }
        }
        const QString selectorText = stripped.mid(pos, open - pos).trimmed();
        // The rest of the text cannot be lined up with rule sets, so parsing stops here.
        if (close >= stripped.size() || stripped.at(close) != u'}') {
            sheet.errors << QStringLiteral("rule set not closed: %1").arg(selectorText);
            return sheet;
        }
        Rule rule;
        // An empty selector comes from text like "QLabel, , QMenu"; a '}' or ';' in one means
        // stray text sat between rule sets, such as an extra closing brace.
        for (const QString& selector : splitOutside(selectorText, u',')) {
            if (selector.trimmed().isEmpty())
                sheet.errors << QStringLiteral("empty selector in: %1").arg(selectorText);
            else if (selector.contains(u'}') || selector.contains(u';'))
                sheet.errors << QStringLiteral("stray text before: %1").arg(selector.simplified());
            // The selector is recorded even when it was reported, so the checks on its
            // declarations still run.
            rule.selectors << simplified(selector);
        }
        const QString body = stripped.mid(open + 1, close - open - 1);
        // Splitting outside quotes and parentheses keeps a quoted qproperty value or the contents
        // of url(...) whole.
        for (const QString& part : splitOutside(body, u';')) {
            if (part.trimmed().isEmpty())
                continue;
            // Only the first colon splits, so "image: url(resources:/x.png)" keeps its later colon
            // in the value.
            const qsizetype colon = part.indexOf(u':');
            if (colon < 0) {
                sheet.errors
                    << QStringLiteral("declaration without a value in %1: %2").arg(selectorText, part.trimmed());
                continue;
            }
            const Declaration declaration { part.left(colon).trimmed(), simplified(part.mid(colon + 1)) };
            // Catches a declaration like "color: ;".
            if (declaration.value.isEmpty())
                sheet.errors << QStringLiteral("empty value of %1 in %2").arg(declaration.property, selectorText);
            // Names starting with qproperty- are accepted without checking, since any widget
            // property may follow the prefix.
            if (!declaration.property.startsWith(QLatin1String("qproperty-"))
                && !knownProperties().contains(declaration.property))
                sheet.errors << QStringLiteral("unknown property %1 in %2").arg(declaration.property, selectorText);
            rule.declarations << declaration;
        }
        sheet.rules << rule;
        // Scanning resumes just past this rule's closing brace.
        pos = close + 1;
    }
    return sheet;
}

// The value a selector gets for a property (the last declaration wins), or a null string.
QString valueFor(const Sheet& sheet, const QString& selector, const QString& property, bool* selectorFound)
{
    // Selectors must match exactly after whitespace collapsing, with no cascade: "QLabel" does not
    // match a rule for "QFrame QLabel". A later declaration, even in a later rule, overwrites an
    // earlier one. The result is null when the rule exists but lacks the property, so
    // selectorFound tells a missing rule from a missing property; it must not be null.
    QString value;
    *selectorFound = false;
    for (const Rule& rule : sheet.rules) {
        if (!rule.selectors.contains(selector))
            continue;
        *selectorFound = true;
        for (const Declaration& declaration : rule.declarations) {
            if (declaration.property == property)
                value = declaration.value;
        }
    }
    return value;
}

QStringList imageUrls(const QString& text)
{
    // Captures the text between "url(" and ")", dropping the surrounding whitespace, so "url(
    // resources:/a.png )" yields "resources:/a.png". It scans raw text, so urls inside comments
    // are collected and checked as well.
    static const QRegularExpression url(QStringLiteral(R"(url\(\s*([^)\s]*)\s*\))"));
    QStringList urls;
    for (const QRegularExpressionMatch& match : url.globalMatch(text))
        urls << match.captured(1);
    return urls;
}

// Collects Qt's complaints about style sheets while it exists.
class SheetWarnings {
public:
    // Clearing here gives each instance a fresh list; the list is static because the handler is a
    // plain function with no object to write to, so only one instance should be alive at a time.
    SheetWarnings()
    {
        s_messages.clear();
        // The previous handler is kept so the destructor can put it back.
        m_previous = qInstallMessageHandler(&SheetWarnings::handle);
    }
    ~SheetWarnings() { qInstallMessageHandler(m_previous); }
    QStringList messages() const { return s_messages; }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        // Matches "parse" or "stylesheet" in any case; every other message is dropped while the
        // handler is installed and is not passed on.
        if (message.contains(QLatin1String("parse"), Qt::CaseInsensitive)
            || message.contains(QLatin1String("stylesheet"), Qt::CaseInsensitive))
            s_messages << message;
    }
    static inline QStringList s_messages;
    QtMessageHandler m_previous;
};

// What Qt says when it first styles widgets under this application sheet.
QStringList qtWarnings(const QString& sheet)
{
    // Setting an application sheet alone does not make Qt parse it; styling real widgets does, so
    // a window named MainView, to match the QMainWindow#MainView rules, a button and a menu are
    // polished.
    SheetWarnings warnings;
    qApp->setStyleSheet(sheet);
    QMainWindow window;
    window.setObjectName(QStringLiteral("MainView"));
    auto* button = new QPushButton(QStringLiteral("Ok"), &window);
    window.setCentralWidget(button);
    window.ensurePolished();
    button->ensurePolished();
    QMenu menu;
    menu.ensurePolished();
    // Messages are copied before the sheet is cleared, so output caused by the reset is not
    // returned.
    const QStringList messages = warnings.messages();
    qApp->setStyleSheet(QString());
    return messages;
}

// The application's own palette: every window background fully transparent.
void useTransparentWindowPalette()
{
    // Sets the Window role to alpha 0 in every colour group. A widget whose background the sheet
    // does not paint then renders clear, which is how the opacity tests tell painted backgrounds
    // from palette ones.
    QPalette palette = QApplication::palette();
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        palette.setBrush(QPalette::ColorGroup(group), QPalette::Window, QColor(128, 128, 128, 0));
    QApplication::setPalette(palette);
}

QImage renderOnClear(QWidget* widget)
{
    // Polishing first applies the sheet. The image starts fully transparent, so each pixel the
    // widget and its children do not draw keeps alpha 0.
    widget->ensurePolished();
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget->render(&image);
    return image;
}

}

// QtTest runs these slots in declaration order, calling each _data function before its test and
// cleanup after every test.
class TestStyleSheets : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void sheetsParse_data();
    void sheetsParse();
    void brokenSheetIsNoticed();
    void imagesResolve_data();
    void imagesResolve();
    void requiredRules_data();
    void requiredRules();
    void debugDialogIsGrey();
    void topLevelWindowsAreOpaque_data();
    void topLevelWindowsAreOpaque();
    void dialogFrameLook();
    void toolTipIsOpaque();
};

void TestStyleSheets::initTestCase()
{
    // Bundles and search paths must exist before any "resources:/" path is read, and the clear
    // palette stays in force for the whole run.
    registerResourceBundles();
    setupSearchPaths({});
    useTransparentWindowPalette();
}

void TestStyleSheets::cleanup()
{
    // Runs after every test, even a failed one, so no test's application sheet affects the next.
    qApp->setStyleSheet(QString());
}

void TestStyleSheets::sheetsParse_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addRow("default") << QStringList { defaultSheetPath };
    QTest::addRow("custom") << QStringList { customSheetPath };
    // Concatenates the files in the order the rendering tests apply them, so it catches a custom
    // file that only breaks when appended, such as one left inside an open comment.
    QTest::addRow("default then custom") << QStringList { defaultSheetPath, customSheetPath };
}

void TestStyleSheets::sheetsParse()
{
    QFETCH(QStringList, paths);
    QString text;
    for (const QString& path : paths) {
        const QString part = Utils::readFile(path);
        QVERIFY2(!part.trimmed().isEmpty(), qPrintable(path));
        // The parts are joined with no separator; the parser accepts "}QLabel", so a file without
        // a final newline still reads.
        text += part;
    }

    const Sheet sheet = parseSheet(text);
    QVERIFY2(sheet.errors.isEmpty(), qPrintable(sheet.errors.join(QStringLiteral("; "))));
    // Rejects text that holds nothing but comments and whitespace.
    QVERIFY(!sheet.rules.isEmpty());

    // Qt parses the application sheet when it first styles a widget.
    const QStringList warnings = qtWarnings(text);
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QStringLiteral("; "))));
}

// The checks above would see the faults they look for.
void TestStyleSheets::brokenSheetIsNoticed()
{
    // The second rule set never closes, so parseSheet reports "rule set not closed: QPushButton"
    // and Qt is expected to warn too.
    const QString unclosed = QStringLiteral("QLabel { color: red; } QPushButton { color: blue;");
    QVERIFY(!parseSheet(unclosed).errors.isEmpty());
    QVERIFY(!qtWarnings(unclosed).isEmpty());
    // Comparing the whole list also proves that a misspelt name produces exactly one error and
    // nothing else.
    QCOMPARE(parseSheet(QStringLiteral("QLabel { colour: red; }")).errors,
        QStringList { QStringLiteral("unknown property colour in QLabel") });
}

void TestStyleSheets::imagesResolve_data()
{
    QTest::addColumn<QString>("sheetPath");
    QTest::addColumn<QString>("url");
    for (const QString& path : { defaultSheetPath, customSheetPath }) {
        const QStringList urls = imageUrls(Utils::readFile(path));
        // The set removes repeated urls, so each distinct url gets one row per sheet, named by the
        // file name after the last '/' plus the url.
        for (const QString& url : QSet<QString>(urls.begin(), urls.end()))
            QTest::addRow("%s %s", qPrintable(path.section(u'/', -1)), qPrintable(url)) << path << url;
    }
}

void TestStyleSheets::imagesResolve()
{
    QFETCH(QString, sheetPath);
    QFETCH(QString, url);
    // Through the search path, so a partner bundle or a search-path directory can replace it.
    QVERIFY2(url.startsWith(QLatin1String("resources:/")), qPrintable(url));
    QVERIFY2(QFile::exists(url), qPrintable(url));
    // A file that exists but cannot be decoded gives a null QImage and fails here.
    QVERIFY2(!QImage(url).isNull(), qPrintable(url));
}

void TestStyleSheets::requiredRules_data()
{
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("property");
    // Empty: any value; "url:<name>": the value names url(resources:/<name>); else the value.
    QTest::addColumn<QString>("value");

    // Each row is named "selector { property }", so a failure names the rule it expected.
    auto row = [](const char* selector, const char* property, const char* value) {
        QTest::addRow("%s { %s }", selector, property)
            << QString::fromLatin1(selector) << QString::fromLatin1(property) << QString::fromLatin1(value);
    };

    // Table widgets' properties.
    row("#SideBar", "qproperty-linkStyle", "\"color: rgba(255,244,189,200);\"");
    row("PlayerWidget TimerView", "qproperty-shadowOffset", "5");
    row("QFrame#ScoreBoard #nextRoundTimer", "qproperty-displayType", "DEC_COUNTER");
    row("QFrame#ScoreBoard #nextRoundTimer", "font-size", "10px");
    row("WashoutWindow TimerView", "qproperty-displayType", "DEC_COUNTER");
    row("TableSelector TimerView", "qproperty-displayType", "DEC_PIE");
    row("TableSelector TimerView", "qproperty-pieType", "PIE_COLOR");
    row("TableSelector TimerView", "qproperty-solidColor", "rgb(210,233,218)");
    row("QMainWindow#MainView #centralWidget TimerView", "font-weight", "bold");
    row("QMainWindow#MainView #centralWidget TimerView", "font-size", "11px");
    row("TablePreview", "qproperty-contentMinimumHeight", "276");

    // Chat and friends.
    row("ChatOutputWidget", "qproperty-timeColor", "#fff4be");
    row("ChatOutputWidget", "qproperty-nickColor", "#ded4a5");
    row("ChatOutputWidget", "qproperty-chatMessageColor", "#e8e8e8");
    row("ChatOutputWidget", "qproperty-systemMessageColor", "#ceb693");
    row("ChatOutputWidget", "qproperty-dateSeparatorColor", "#aa9d90");
    for (const char* container : { "#lobbyChatFrame ChatOutputWidget", "#chatContainer ChatOutputWidget" }) {
        row(container, "background", "transparent");
        row(container, "font-size", "11px");
    }
    row("FriendDetailWindow CompactTableItem", "border", "none");
    row("FriendDetailWindow CompactTableItem", "padding", "2px");
    row("FriendDetailWindow CompactTableItem", "margin", "1px");
    row("FriendDetailWindow CompactTableItem[selected=\"true\"]", "background", "rgba(0,0,0,128)");
    row("FriendDetailWindow CompactTableItem #info QLabel", "font-size", "11px");
    row("FriendDetailWindow CompactTableItem #info QLabel", "color", "rgba(255,244,189,128)");

    // Dialog frame.
    row("MahjongDialog", "border-image", "url(resources:/dialog-frame.png) 11 8 11 12");
    row("MahjongDialog", "border-width", "11px 8px 11px 12px");
    row("MahjongDialog", "background-image", "url:woodbg.jpg");
    row("MahjongDialog", "background-clip", "padding");
    row("MahjongDialog #topBar", "border-image", "url:dialog-titlebar.png");
    row("MahjongDialog #titleText", "border-top", "4px solid transparent");
    row("MahjongDialog #titleText", "padding-bottom", "3px");
    for (const char* extent : { "min-width", "max-width", "min-height", "max-height" })
        row("MahjongDialog #topBar #closeButton", extent, "16px");
    row("MahjongDialog #topBar #closeButton", "image", "url:dialog-close-normal.png");
    row("MahjongDialog #topBar #closeButton:hover", "image", "url:dialog-close-hover.png");
    row("MahjongDialog #topBar #closeButton:pressed", "image", "url:dialog-close-pressed.png");

    // Score boards.
    row("QFrame#ScoreBoard", "border-image", "url:score_dialog.png");
    for (const char* column : { "#score1", "#score2", "#score3", "#total1", "#total2", "#total3" }) {
        row(column, "border-image", "url:score-column.png");
        row(column, "background", "transparent");
        row(column, "font-size", "10px");
        // An empty expectation only requires that the property is set to something.
        row(column, "padding", "");
    }
    for (const char* column : { "#score4", "#total4" }) {
        row(column, "border-image", "url:score-column-right.png");
        row(column, "background", "transparent");
        row(column, "font-size", "10px");
        row(column, "padding", "");
    }
    for (const char* frame : { "#topFrame1", "#topFrame2", "#topFrame3" })
        row(frame, "border-image", "url:score-column.png");
    row("#topFrame4", "border-image", "url:score-column-right.png");
    row("#graphicsView1", "border-image", "url:score_dialog_winning_hand_tab.png");
    row("#graphicsView2", "border-image", "url:score_dialog_2nd_hand_tab.png");
    row("#graphicsView3", "border-image", "url:score_dialog_3rd_hand_tab.png");
    row("#graphicsView4", "border-image", "url:score_dialog_4th_hand_tab.png");
    for (const char* view : { "#graphicsView1", "#graphicsView2", "#graphicsView3", "#graphicsView4" })
        row(view, "border-width", "37px 0px 0px 0px");
    row("QTabWidget#scoreMelds::pane", "background", "transparent");
    row("QTabWidget#scoreMelds QTabBar::tab", "background", "transparent");
    row("QTabWidget#scoreMelds QTabBar::tab", "min-width", "180px");
    row("QFrame#RoundScoreBoard", "background-image", "url:round-score-board.png");
    row("#roundLabel", "font-size", "10px");

    // Claims.
    row("MeldAuction", "min-width", "225px");
    row("MeldAuction", "max-width", "225px");
    row("#meldChoiceSeparator", "border-image", "url:meld-choice-separator.png");
    row("#meldButtonSeparator", "border-image", "url:meld-button-separator.png");
    row("#mahjongButton", "font-weight", "bold");
    row("#mahjongButton", "font-size", "20px");
    row("QFrame#MeldAuctionButtonRow", "border", "none");
    row("#meldChoiceView", "background", "transparent");

    // Player panels and side bar.
    row("PlayerWidget #windText", "font-weight", "bold");
    row("PlayerWidget #windText", "font-size", "15px");
    row("PlayerWidget #nameLabel", "font-size", "11px");
    row("PlayerWidget #scoresAndWins", "font-size", "15px");
    row("PlayerWidget #scoresAndWinsLabel", "font-size", "9px");
    row("PlayerWidget[highlight=\"true\"] #windText", "color", "");
    row("PlayerWidget[highlight=\"true\"] #nameLabel", "color", "");
    row("PlayerWidget[highlight=\"true\"] #scoresAndWins", "color", "");
    row("#riichiStickImage", "image", "url:sb-riichi-stick.png");
    row("#counterStickImage", "image", "url:sb-counter-stick.png");

    // Seated window and invite dialog.
    row("QWidget#SeatedWindowWidget", "min-width", "360px");
    row("QWidget#SeatedWindowWidget #hr1", "border-image", "url:rule-line.png");
    row("QWidget#SeatedWindowWidget #hr2", "border-image", "url:rule-line.png");
    for (const char* name : { "#tableName", "#leaveWarning", "#feedingPenaltyInfo" })
        row(qPrintable(QStringLiteral("QWidget#SeatedWindowWidget %1").arg(QLatin1String(name))), "color", "");
    for (const char* name : { "#buyIn", "#maxWin", "#placeBonus", "#feedingPenalty" })
        row(qPrintable(QStringLiteral("QWidget#SeatedWindowWidget %1").arg(QLatin1String(name))), "font-weight",
            "bold");
    row("QWidget#SeatedWindowWidget #infoFrame", "border", "none");
    row("TableInviteDialog #playerList", "border", "none");
    row("TableInviteDialog #playerList", "background", "transparent");
    row("TableInviteDialog #playerList", "selection-background-color", "");
    row("TableInviteDialog #playerList", "selection-color", "");

    // Main window, login forms and table selector.
    row("#loginWindow", "background-color", "");
    row("#loginWindow #largeText", "font-size", "");
    row("#createUserWindow", "background-color", "");
    row("#createUserWindow #header", "font-size", "");
    for (const char* label : { "#userNameValidationLabel", "#emailValidationLabel", "#passwordValidationLabel",
             "#repeatPasswordValidationLabel" })
        row(label, "color", "");
    row("#lobbyButton", "font-weight", "");
    row("#selectorLeft", "image", "url:scroll-horiz-left-normal.png");
    row("#selectorRight", "image", "url:scroll-horiz-right-normal.png");
    row("TableSelector", "background-color", "");
    row("SelectorButton", "background-color", "");
    row("#mainTabs QTabBar::tab", "font-weight", "");
    row("UTabWidget #bottomFrame", "border-top", "");

    // Opaque top-level windows and popups.
    for (const char* window : { "QMainWindow#MainView", "DebugDialog#DebugDialog", "NewVersionDialog", "QMessageBox",
             "QProgressDialog", "QFileDialog", "QMenu", "QToolTip" })
        row(window, "background-color", "");
}

void TestStyleSheets::requiredRules()
{
    QFETCH(QString, selector);
    QFETCH(QString, property);
    QFETCH(QString, value);

    // Only the default sheet is consulted; the custom sheet cannot meet these rules.
    const Sheet sheet = parseSheet(Utils::readFile(defaultSheetPath));
    bool found = false;
    const QString actual = valueFor(sheet, selector, property, &found);
    QVERIFY2(found, qPrintable(QStringLiteral("no rule for %1").arg(selector)));
    QVERIFY2(!actual.isEmpty(), qPrintable(QStringLiteral("%1 sets no %2").arg(selector, property)));
    // For "url:woodbg.jpg" the value must contain "url(resources:/woodbg.jpg)", so other words
    // around it are allowed.
    if (value.startsWith(QLatin1String("url:"))) {
        const QString url = QStringLiteral("url(resources:/%1)").arg(value.mid(4));
        QVERIFY2(actual.contains(url), qPrintable(actual));
    } else if (!value.isEmpty()) {
        // An exact match against the whitespace-collapsed value, so expectations must be
        // single-spaced, such as "4px solid transparent".
        QCOMPARE(actual, value);
    }
}

void TestStyleSheets::debugDialogIsGrey()
{
    const Sheet sheet = parseSheet(Utils::readFile(defaultSheetPath));
    bool found = false;
    // A null or unreadable value gives an invalid colour, which the isValid check catches; alpha
    // is not compared.
    const QColor colour = QColor::fromString(valueFor(sheet, "DebugDialog#DebugDialog", "background-color", &found));
    QVERIFY(found);
    QVERIFY(colour.isValid());
    QCOMPARE(colour.green(), colour.red());
    QCOMPARE(colour.blue(), colour.red());
}

void TestStyleSheets::topLevelWindowsAreOpaque_data()
{
    // The column holds factories, not widgets, so each row's widget is created after the sheet is
    // set, and QtTest copies only the function.
    QTest::addColumn<std::function<QWidget*()>>("make");

    QTest::addRow("main window") << std::function<QWidget*()>([] {
        auto* window = new QMainWindow;
        // The object name matches the QMainWindow#MainView rule.
        window->setObjectName(QStringLiteral("MainView"));
        window->setCentralWidget(new QWidget);
        return window;
    });
    QTest::addRow("debug dialog") << std::function<QWidget*()>([] { return new DebugDialog; });
    QTest::addRow("new version dialog") << std::function<QWidget*()>(
        [] { return new NewVersionDialog(nullptr, QStringLiteral("1.2"), QStringLiteral("Fixes"), QUrl(), false); });
    QTest::addRow("message box") << std::function<QWidget*()>(
        [] { return new QMessageBox(QMessageBox::Information, QStringLiteral("Error"), QStringLiteral("Text")); });
    QTest::addRow("progress dialog") << std::function<QWidget*()>(
        [] { return new QProgressDialog(QStringLiteral("Loading"), QStringLiteral("Cancel"), 0, 10); });
    QTest::addRow("file dialog") << std::function<QWidget*()>([] {
        auto* dialog = new QFileDialog;
        // Without this a platform dialog could be used, and Qt's own widgets would not be what
        // gets rendered.
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        return dialog;
    });
    QTest::addRow("menu") << std::function<QWidget*()>([] {
        // Two actions give the menu a non-empty size hint.
        auto* menu = new QMenu;
        menu->addAction(QStringLiteral("Leave table"));
        menu->addAction(QStringLiteral("Invite"));
        return menu;
    });
}

void TestStyleSheets::topLevelWindowsAreOpaque()
{
    QFETCH(std::function<QWidget*()>, make);
    // The sheet is set before make() so the widget is created and polished under it.
    qApp->setStyleSheet(Utils::readFile(defaultSheetPath) + Utils::readFile(customSheetPath));

    std::unique_ptr<QWidget> widget(make());
    widget->ensurePolished();
    // At least 120 x 60 keeps the inset points apart.
    widget->resize(widget->sizeHint().expandedTo(QSize(120, 60)));
    const QImage image = renderOnClear(widget.get());
    // The 4-pixel inset skips rounded corners and edges. For 120 x 60 the samples are (4,4),
    // (115,4), (59,29), (4,55) and (115,55), and each must be fully opaque over the clear palette.
    const QRect inside = image.rect().adjusted(4, 4, -4, -4);
    for (const QPoint& at :
        { inside.topLeft(), inside.topRight(), inside.center(), inside.bottomLeft(), inside.bottomRight() })
        QCOMPARE(qAlpha(image.pixel(at)), 255);
}

void TestStyleSheets::toolTipIsOpaque()
{
    qApp->setStyleSheet(Utils::readFile(defaultSheetPath) + Utils::readFile(customSheetPath));
    // QToolTip exposes no widget, so the visible top-level widget whose class inherits QTipLabel
    // is searched for after showing; the last one found is used.
    QToolTip::showText(QPoint(40, 40), QStringLiteral("Seat 3: East"));
    QWidget* tip = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible())
            tip = widget;
    }
    QVERIFY(tip);
    // The image is taken before hideText so the label is still present.
    const QImage image = renderOnClear(tip);
    QToolTip::hideText();
    QCOMPARE(qAlpha(image.pixel(image.rect().center())), 255);
    // (2,2) lies near the corner, so the background must reach the edge as well as the middle.
    QCOMPARE(qAlpha(image.pixel(2, 2)), 255);
}

void TestStyleSheets::dialogFrameLook()
{
    qApp->setStyleSheet(Utils::readFile(defaultSheetPath) + Utils::readFile(customSheetPath));
    QWidget parent;
    parent.resize(400, 300);
    // Parented to a plain widget, so the frame renders as a child over the parent's clear palette.
    auto* frame = new MahjongDialog(&parent, MahjongDialog::ShowCloseButton);
    auto* content = new QLabel(QStringLiteral("Content"));
    content->setMinimumSize(200, 100);
    frame->setContent(content);
    frame->setWindowTitle(QStringLiteral("Title"));
    frame->resize(240, 160);
    frame->ensurePolished();
    frame->topBar()->ensurePolished();
    frame->closeButton()->ensurePolished();

    // The frame's borders come from the sheet; the close button is 16 x 16.
    QCOMPARE(frame->contentsMargins(), QMargins(12, 11, 8, 11));
    // Activating the layout gives the close button its geometry from the 16px min and max rules.
    frame->layout()->activate();
    QCOMPARE(frame->closeButton()->size(), QSize(16, 16));

    // The background fills the padding; the frame image draws the rim and leaves its
    // rounded outer corner clear, so the parent shows there.
    frame->move(20, 30);
    // The parent is never shown; showing the frame marks it visible so render() of the parent
    // includes it.
    frame->show();
    const QImage image = renderOnClear(&parent);
    // At (20, 30) with size 240 x 160, the corners checked are (20,30) and (259,189); the opaque
    // samples sit 20px above the bottom edge and 6px inside the 12px left border.
    const QRect rect = frame->geometry();
    QCOMPARE(qAlpha(image.pixel(rect.center().x(), rect.bottom() - 20)), 255);
    QCOMPARE(qAlpha(image.pixel(rect.left() + 6, rect.center().y())), 255);
    QCOMPARE(qAlpha(image.pixel(rect.topLeft())), 0);
    QCOMPARE(qAlpha(image.pixel(rect.bottomRight())), 0);
}

MJ_TEST_MAIN(TestStyleSheets)
#include "tst_stylesheets.moc"
