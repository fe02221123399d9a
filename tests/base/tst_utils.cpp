/*
 * Checks the shared text helpers in Utils: countdown and minute texts, local date and time formats
 * under several languages, placeholder texts, eliding by characters and by pixels, HTML snippets,
 * variant to text conversion, check states, settings and file reading, roster helpers and main
 * window lookup. initTestCase fixes the default locale to C and the time zone to nine hours ahead
 * of UTC, so expected texts do not depend on the machine's own locale or zone. Tests that need
 * translated forms install an EnglishTranslator. cleanup, which runs after every test function and
 * data row, removes it and clears the server clock source, so the next test sees the untranslated
 * source forms and the real clock.
 */
#include "base/Clock.h"
#include "base/Utils.h"
#include "support/TestEnv.h"
#include "ui/TextUtils.h"
#include "ui/WidgetUtils.h"

#include <QFile>
#include <QFontDatabase>
#include <QMainWindow>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTranslator>

#include <ctime>
#include <limits>
#include <memory>
#include <optional>

namespace {

// Stands in for the English catalogue: plural day forms, one minute form, the ellipsis
// character (or another text given by the test).
class EnglishTranslator : public QTranslator {
public:
    // Text returned for the ellipsis entry; one test replaces it with a character the font lacks
    // to force the fallback.
    QString ellipsis = QString(QChar(0x2026));

    // No catalogue file is loaded, so this reports non-empty; the QVERIFY around each
    // installTranslator call expects success.
    bool isEmpty() const override { return false; }

    // Answers only three source texts. For the day form n picks the singular at 1 and the plural
    // otherwise, the minute form is the same for every n, and anything else returns a null string
    // so the source text is used. %Ln stays in the returned text and is filled in afterwards with
    // the number.
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        const QByteArray ctx(context);
        const QByteArray src(source);
        if (ctx == "MahjongApplication" && src == "%Ln day(s)")
            return n == 1 ? QStringLiteral("%Ln day") : QStringLiteral("%Ln days");
        if (ctx == "MahjongApplication" && src == "%Ln min(s)")
            return QStringLiteral("%Ln min");
        if (ctx == "Utils" && src == "..." && disambiguation && QByteArray(disambiguation) == "the ellipsis character")
            return ellipsis;
        return QString();
    }
};

struct FakePresence {
    int availabilityValue = 2;
    int availability() const { return availabilityValue; }
};

struct FakeRosterItem {
    int flags = 0;
    std::optional<FakePresence> presence;
    int subscription() const { return flags; }
    const FakePresence* bestPresence() const { return presence ? &*presence : nullptr; }
};

// A pixel size rather than a point size keeps widths independent of screen resolution; the
// monospace hint and fixed pitch keep a fixed-width font if the named family is not installed.
QFont fixedFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamily(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(14);
    return font;
}

// Same pixel size as the fixed font; the elide test checks that this font really gives narrow and
// wide letters different widths.
QFont proportionalFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    return font;
}

QString alphabet()
{
    return QStringLiteral("abcdefghijklmnopqrstuvwxyz");
}

// The elided candidate that keeps k characters on the side(s) the mode keeps.
QString candidate(const QString& text, Qt::TextElideMode mode, int k, const QString& ellipsis)
{
    // For k = 3 and "abcdef": right gives "abc...", left "...def", middle "abc...def". Every other
    // mode takes the middle form.
    switch (mode) {
    case Qt::ElideRight:
        return text.left(k) + ellipsis;
    case Qt::ElideLeft:
        return ellipsis + text.right(k);
    default:
        return text.left(k) + ellipsis + text.right(k);
    }
}

}

class TestUtils : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void timeLeftSecondsText_data();
    void timeLeftSecondsText();
    void timeLeftSecondsTextEnglish_data();
    void timeLeftSecondsTextEnglish();
    void minutesText_data();
    void minutesText();
    void timeLeftText_data();
    void timeLeftText();
    void timeToStartTitle_data();
    void timeToStartTitle();
    void formatsUseLocalTime();
    void formatsFollowTheLanguage_data();
    void formatsFollowTheLanguage();
    void placeholderTexts();

    void elideMiddleChars_data();
    void elideMiddleChars();
    void elideMiddleCharsNeverExceedsLimit();
    void elidedText_data();
    void elidedText();
    void elidedTextUsesTranslatedEllipsis();
    void elidedTextFallsBackWhenEllipsisNotInFont();

    void htmlSnippets_data();
    void htmlSnippets();
    void htmlLinkRoundTrip_data();
    void htmlLinkRoundTrip();

    void variantToString_data();
    void variantToString();
    void variantToStringUnknownTypes_data();
    void variantToStringUnknownTypes();

    void invertCheckState_data();
    void invertCheckState();
    void settingsCheckState_data();
    void settingsCheckState();
    void readFile();

    void isFriendSubscription_data();
    void isFriendSubscription();
    void isOnlineFriend_data();
    void isOnlineFriend();

    void mainWindow();

private:
    // Owned here so cleanup can remove it from the application and delete it after each test.
    std::unique_ptr<EnglishTranslator> m_translator;
};

void TestUtils::initTestCase()
{
    // %Ln numbers without group separators; a zone away from UTC so local conversion shows.
    QLocale::setDefault(QLocale::c());
    // "JST-9" is the POSIX form for nine hours ahead of UTC; tzset makes the C runtime reread TZ
    // for its local time conversions.
    qputenv("TZ", "JST-9");
    tzset();
}

void TestUtils::cleanup()
{
    // cleanup runs after every data row as well, so each row of the English test installs a fresh
    // translator.
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
    }
    // Clears the fixed server clock that timeToStartTitle sets, so no later test reads it.
    mj::setServerNowSource({});
}

void TestUtils::timeLeftSecondsText_data()
{
    // Without a catalogue the source forms appear with the number filled in.
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("expected");
    // Negative durations, int min included, give a null string rather than an empty one; the test
    // below checks nullness separately.
    QTest::addRow("negative") << -1 << QString();
    QTest::addRow("int min") << std::numeric_limits<int>::min() << QString();
    // Bands as the rows show them: under 60 s seconds only, under 600 s minutes and seconds, under
    // 3600 s minutes, under 18000 s hours and minutes, under 86400 s hours, under 259200 s days
    // and hours, whole days beyond.
    QTest::addRow("zero") << 0 << QStringLiteral("0 s");
    QTest::addRow("59 s") << 59 << QStringLiteral("59 s");
    QTest::addRow("1 min") << 60 << QStringLiteral("1 min(s) and 0 s");
    QTest::addRow("9 min 59 s") << 599 << QStringLiteral("9 min(s) and 59 s");
    QTest::addRow("10 min") << 600 << QStringLiteral("10 min(s)");
    QTest::addRow("59 min") << 3599 << QStringLiteral("59 min(s)");
    QTest::addRow("1 h") << 3600 << QStringLiteral("1h and 0 min(s)");
    QTest::addRow("4 h 59 min") << 17999 << QStringLiteral("4h and 59 min(s)");
    QTest::addRow("5 h") << 18000 << QStringLiteral("5h");
    QTest::addRow("23 h") << 86399 << QStringLiteral("23h");
    QTest::addRow("1 day") << 86400 << QStringLiteral("1 day(s) and 0h");
    QTest::addRow("2 days 23 h") << 259199 << QStringLiteral("2 day(s) and 23h");
    QTest::addRow("3 days") << 259200 << QStringLiteral("3 day(s)");
    // 2147483647 / 86400 is 24855 with the remainder dropped.
    QTest::addRow("int max") << std::numeric_limits<int>::max() << QStringLiteral("24855 day(s)");
}

void TestUtils::timeLeftSecondsText()
{
    QFETCH(int, seconds);
    QFETCH(QString, expected);
    const QString text = Utils::timeLeftSecondsText(seconds);
    QCOMPARE(text, expected);
    // QCOMPARE counts a null and an empty QString as equal, so nullness needs its own check.
    QCOMPARE(text.isNull(), expected.isNull());
}

void TestUtils::timeLeftSecondsTextEnglish_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("expected");
    // The translated forms: a count of 1 takes "day", other counts "days", and the minute form
    // loses "(s)".
    QTest::addRow("1 day") << 86400 << QStringLiteral("1 day and 0h");
    QTest::addRow("2 days 23 h") << 259199 << QStringLiteral("2 days and 23h");
    QTest::addRow("3 days") << 259200 << QStringLiteral("3 days");
    QTest::addRow("1 min") << 60 << QStringLiteral("1 min and 0 s");
    QTest::addRow("10 min") << 600 << QStringLiteral("10 min");
    QTest::addRow("4 h 59 min") << 17999 << QStringLiteral("4h and 59 min");
}

void TestUtils::timeLeftSecondsTextEnglish()
{
    QFETCH(int, seconds);
    QFETCH(QString, expected);
    // A new translator per row, since cleanup deleted the previous one.
    m_translator = std::make_unique<EnglishTranslator>();
    QVERIFY(QCoreApplication::installTranslator(m_translator.get()));
    QCOMPARE(Utils::timeLeftSecondsText(seconds), expected);
}

void TestUtils::minutesText_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("expected");
    QTest::addRow("zero") << 0 << QStringLiteral("0 min(s)");
    // Whole minutes are truncated: 119 s gives 1, 3725 s gives 62.
    QTest::addRow("just under two") << 119 << QStringLiteral("1 min(s)");
    QTest::addRow("two") << 120 << QStringLiteral("2 min(s)");
    QTest::addRow("over an hour") << 3725 << QStringLiteral("62 min(s)");
}

void TestUtils::minutesText()
{
    QFETCH(int, seconds);
    QFETCH(QString, expected);
    QCOMPARE(Utils::minutesText(seconds), expected);
}

void TestUtils::timeLeftText_data()
{
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<QString>("expected");
    const QDateTime base(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC);
    // 90 s falls in the minutes-and-seconds band, giving 1 min and 30 s.
    QTest::addRow("ninety seconds") << base << base.addSecs(90) << QStringLiteral("1 min(s) and 30 s");
    QTest::addRow("same instant") << base << base << QStringLiteral("0 s");
    QTest::addRow("past") << base << base.addSecs(-1) << QString();
    // The end point is five hours later but written at UTC-7; only the instants count, so the text
    // is "5h".
    QTest::addRow("other zone") << base << base.addSecs(3600 * 5).toOffsetFromUtc(-3600 * 7) << QStringLiteral("5h");
    // Two centuries do not fit an int of seconds; the text must not wrap around.
    QTest::addRow("beyond int range") << base << base.addYears(200) << QStringLiteral("24855 day(s)");
    // Two centuries back is negative and gives a null string like any past end.
    QTest::addRow("far past") << base << base.addYears(-200) << QString();
}

void TestUtils::timeLeftText()
{
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(QString, expected);
    QCOMPARE(Utils::timeLeftText(from, to), expected);
}

void TestUtils::timeToStartTitle_data()
{
    QTest::addColumn<int>("secondsToStart");
    QTest::addColumn<QString>("expected");
    // Zero and negative seconds to the start both read "now"; positive counts use the countdown
    // text.
    QTest::addRow("exactly now") << 0 << QStringLiteral("now");
    QTest::addRow("started") << -300 << QStringLiteral("now");
    QTest::addRow("one second") << 1 << QStringLiteral("1 s");
    QTest::addRow("ninety seconds") << 90 << QStringLiteral("1 min(s) and 30 s");
    QTest::addRow("three days") << 3 * 86400 << QStringLiteral("3 day(s)");
}

void TestUtils::timeToStartTitle()
{
    QFETCH(int, secondsToStart);
    QFETCH(QString, expected);
    // A server clock well away from the local one, so the local clock cannot pass for it.
    const QDateTime serverTime(QDate(2031, 7, 4), QTime(18, 30, 15), Qt::UTC);
    // The source returns the fixed server time, so the start lies secondsToStart after it whatever
    // the local clock says.
    mj::setServerNowSource([serverTime] { return serverTime; });
    QCOMPARE(Utils::timeToStartTitle(serverTime.addSecs(secondsToStart)), expected);
}

void TestUtils::formatsUseLocalTime()
{
    // 20:30 UTC is 05:30 the next day in the test's zone (UTC+9).
    const QDateTime utc(QDate(2024, 1, 1), QTime(20, 30), Qt::UTC);
    // The default locale, set to C by initTestCase, so the expected texts come from the same
    // locale the formats use.
    const QLocale locale;
    QCOMPARE(Utils::formatDate(utc), locale.toString(QDate(2024, 1, 2), QLocale::ShortFormat));
    QCOMPARE(Utils::formatTime(utc), locale.toString(QTime(5, 30), QLocale::ShortFormat));
    // The formatter converts to local time, so the expected value is built as local time before
    // formatting.
    QCOMPARE(Utils::formatDateTime(utc),
        locale.toString(QDateTime(QDate(2024, 1, 2), QTime(5, 30), Qt::LocalTime), QLocale::ShortFormat));
    // The same instant given in another zone reads the same.
    QCOMPARE(Utils::formatDateTime(utc.toOffsetFromUtc(-4 * 3600)), Utils::formatDateTime(utc));
    // An invalid date-time gives an empty text.
    QVERIFY(Utils::formatDateTime(QDateTime()).isEmpty());
}

void TestUtils::formatsFollowTheLanguage_data()
{
    QTest::addColumn<QString>("locale"); // as the language switch sets it
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("dateTime");

    // Each locale's short forms for 12:05 UTC seen in the UTC+9 zone, i.e. 21:05.
    QTest::addRow("en") << "en"
                        << "1/2/24"
                        << "9:05 PM"
                        << "1/2/24 9:05 PM";
    QTest::addRow("ja") << "ja"
                        << "2024/01/02"
                        << "21:05"
                        << "2024/01/02 21:05";
    QTest::addRow("zh") << "zh"
                        << "2024/1/2"
                        << "21:05"
                        << "2024/1/2 21:05";
    QTest::addRow("zh_TW") << "zh_TW"
                           << "2024/1/2"
                           << "下午9:05"
                           << "2024/1/2 下午9:05";
}

void TestUtils::formatsFollowTheLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QString, dateTime);
    // 12:05 UTC is 21:05 in the test's zone; the system locale stays what it is.
    const QDateTime utc(QDate(2024, 1, 2), QTime(12, 5), Qt::UTC);
    QLocale::setDefault(QLocale(locale));
    // The guard restores the C locale even when a failing QCOMPARE returns early, so later tests
    // keep the locale initTestCase set.
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    QCOMPARE(Utils::formatDate(utc), date);
    QCOMPARE(Utils::formatTime(utc), time);
    QCOMPARE(Utils::formatDateTime(utc), dateTime);
}

void TestUtils::placeholderTexts()
{
    // Untranslated forms, since no translator is installed in this test.
    QCOMPARE(Utils::notAvailableText(), QStringLiteral("N/A"));
    QCOMPARE(Utils::ellipsisText(), QStringLiteral("..."));
    QCOMPARE(Utils::undefinedText(), QStringLiteral("<undefined>"));
}

void TestUtils::elideMiddleChars_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxChars");
    QTest::addColumn<QString>("expected");
    QTest::addRow("fits exactly") << QStringLiteral("abcdefghij") << 10 << QStringLiteral("abcdefghij");
    QTest::addRow("shorter") << QStringLiteral("abc") << 8 << QStringLiteral("abc");
    QTest::addRow("empty") << QString() << 8 << QString();
    // 21 characters into 10: the dots take 3, leaving 7, kept as 3 from the head and 4 from the
    // tail.
    QTest::addRow("21 to 10") << QStringLiteral("abcdefghijklmnopqrstu") << 10 << QStringLiteral("abc...rstu");
    // An odd surplus: the tail gives up one character so the limit holds.
    QTest::addRow("22 to 10") << QStringLiteral("abcdefghijklmnopqrstuv") << 10 << QStringLiteral("abcd...tuv");
    QTest::addRow("button caption") << QStringLiteral("LongPlayerName") << 8 << QStringLiteral("Lon...me");
    QTest::addRow("one over") << QStringLiteral("abcdefghi") << 8 << QStringLiteral("ab...ghi");
    // Limits below 3 are raised to 3, room for the dots alone, so 0, negative limits and int min
    // all give "...". A text no longer than the raised limit is kept whole, so "ab" with limit 1
    // stays "ab".
    QTest::addRow("limit 3") << QStringLiteral("abcdef") << 3 << QStringLiteral("...");
    QTest::addRow("limit 0 clamps") << QStringLiteral("abcdef") << 0 << QStringLiteral("...");
    QTest::addRow("negative limit clamps") << QStringLiteral("abcdef") << -7 << QStringLiteral("...");
    QTest::addRow("int min limit") << QStringLiteral("abcdef") << std::numeric_limits<int>::min()
                                   << QStringLiteral("...");
    QTest::addRow("short text, limit 1") << QStringLiteral("ab") << 1 << QStringLiteral("ab");
    // A limit larger than the text leaves it whole.
    QTest::addRow("int max limit") << QStringLiteral("abcdef") << std::numeric_limits<int>::max()
                                   << QStringLiteral("abcdef");
}

void TestUtils::elideMiddleChars()
{
    QFETCH(QString, text);
    QFETCH(int, maxChars);
    QFETCH(QString, expected);
    QCOMPARE(Utils::elideMiddleChars(text, maxChars), expected);
}

void TestUtils::elideMiddleCharsNeverExceedsLimit()
{
    // 52 letters, all different, so a kept head or tail can match only one place in the source.
    const QString text = alphabet() + alphabet().toUpper();
    // Every prefix from 4 characters up, each with every limit from 3 to one below its length, so
    // every case has to elide.
    for (int length = 4; length <= text.size(); ++length) {
        const QString source = text.left(length);
        for (int maxChars = 3; maxChars < length; ++maxChars) {
            const QString result = Utils::elideMiddleChars(source, maxChars);
            const QString where = QStringLiteral("length %1, limit %2: %3").arg(length).arg(maxChars).arg(result);
            // The result fills the limit exactly and contains the dots; the parts before and after
            // them are a head and a tail of the source.
            QVERIFY2(result.size() == maxChars, qPrintable(where));
            const qsizetype dots = result.indexOf(QStringLiteral("..."));
            QVERIFY2(dots >= 0, qPrintable(where));
            QVERIFY2(source.startsWith(result.left(dots)), qPrintable(where));
            QVERIFY2(source.endsWith(result.mid(dots + 3)), qPrintable(where));
        }
    }
}

void TestUtils::elidedText_data()
{
    // Widths are taken from the candidate the result should be: "exact" gives that
    // candidate room, "one short" takes one pixel away so one character less must fit.
    // Both a fixed-pitch and a proportional font, where every character has its own width.
    QTest::addColumn<bool>("proportional");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("keep");
    QTest::addColumn<int>("widthDelta");
    QTest::addColumn<int>("expectedKeep");
    // ElideMiddle keeps the given count on both sides, as candidate builds it.
    const QList<QPair<const char*, Qt::TextElideMode>> modes { { "right", Qt::ElideRight }, { "left", Qt::ElideLeft },
        { "middle", Qt::ElideMiddle } };
    for (const bool proportional : { false, true }) {
        const char* font = proportional ? "proportional" : "fixed";
        for (const auto& [name, mode] : modes) {
            for (int keep : { 1, 5, 10 }) {
                QTest::addRow("%s %s keep %d exact", font, name, keep)
                    << proportional << int(mode) << keep << 0 << keep;
                // One pixel less than the candidate needs leaves room for one kept character
                // fewer; keep 1 thus expects nothing kept, only the dots.
                QTest::addRow("%s %s keep %d one short", font, name, keep)
                    << proportional << int(mode) << keep << -1 << keep - 1;
            }
        }
        // Keep 20 is tried only for right and left; a middle candidate with 20 on each side would
        // be longer than the 26-character texts.
        QTest::addRow("%s right keep 20", font) << proportional << int(Qt::ElideRight) << 20 << 0 << 20;
        QTest::addRow("%s left keep 20", font) << proportional << int(Qt::ElideLeft) << 20 << 0 << 20;
    }
}

void TestUtils::elidedText()
{
    QFETCH(bool, proportional);
    QFETCH(int, mode);
    QFETCH(int, keep);
    QFETCH(int, widthDelta);
    QFETCH(int, expectedKeep);
    const QFontMetrics fm(proportional ? proportionalFont() : fixedFont());
    // Narrow and wide letters mixed, so a proportional font gives every prefix its own width.
    const QString text = proportional ? QStringLiteral("WillowImpliesMaximalLiftWM") : alphabet();
    // Guards the setup: the fixed font must give W and i the same advance, the proportional one
    // different advances.
    QCOMPARE(fm.horizontalAdvance(QLatin1Char('W')) != fm.horizontalAdvance(QLatin1Char('i')), proportional);
    const QString dots = QStringLiteral("...");
    const auto elideMode = Qt::TextElideMode(mode);
    // The width the expected candidate takes, plus the row's delta of 0 or -1.
    const int width = fm.boundingRect(candidate(text, elideMode, keep, dots)).width() + widthDelta;
    // The whole text must not fit, or there would be nothing to elide.
    QVERIFY(width < fm.boundingRect(text).width());

    const QString result = Utils::elidedText(fm, text, elideMode, width);
    QCOMPARE(result, candidate(text, elideMode, expectedKeep, dots));
    // With nothing kept the bare dots may still be wider than the width, so that case is let
    // through.
    QVERIFY(fm.boundingRect(result).width() <= width || expectedKeep == 0);
}

void TestUtils::elidedTextUsesTranslatedEllipsis()
{
    m_translator = std::make_unique<EnglishTranslator>();
    QVERIFY(QCoreApplication::installTranslator(m_translator.get()));
    const QFontMetrics fm(fixedFont());
    const QString ellipsis(QChar(0x2026));
    // The translator turns the ellipsis entry into this single character, which must exist in the
    // font.
    QVERIFY(fm.inFont(ellipsis.at(0)));
    const QString text = alphabet();

    // Room for six letters and the one ellipsis character: 7 cells in the fixed font. Three dots
    // would take 3 of them and leave only 4 letters, so six letters show that the translated
    // ellipsis was used.
    const int width = fm.boundingRect(text.left(6) + ellipsis).width();
    QCOMPARE(Utils::elidedText(fm, text, Qt::ElideRight, width), text.left(6) + ellipsis);
    // The placeholder ellipsis is a separate entry and stays as written.
    QCOMPARE(Utils::ellipsisText(), QStringLiteral("..."));

    // Texts that fit, single characters and no eliding come back unchanged.
    QCOMPARE(Utils::elidedText(fm, text, Qt::ElideRight, fm.boundingRect(text).width()), text);
    QCOMPARE(Utils::elidedText(fm, text, Qt::ElideMiddle, 100000), text);
    // A single character comes back even at width 0.
    QCOMPARE(Utils::elidedText(fm, QStringLiteral("W"), Qt::ElideRight, 0), QStringLiteral("W"));
    QCOMPARE(Utils::elidedText(fm, QString(), Qt::ElideLeft, 0), QString());
    // ElideNone returns the text whatever the width.
    QCOMPARE(Utils::elidedText(fm, text, Qt::ElideNone, 10), text);
    // No room at all leaves the bare ellipsis.
    QCOMPARE(Utils::elidedText(fm, text, Qt::ElideLeft, 0), ellipsis);
    QCOMPARE(Utils::elidedText(fm, text, Qt::ElideMiddle, -5), ellipsis);
}

void TestUtils::elidedTextFallsBackWhenEllipsisNotInFont()
{
    m_translator = std::make_unique<EnglishTranslator>();
    // A character the font lacks, as the check below confirms, so elidedText must warn and fall
    // back to three plain dots.
    m_translator->ellipsis = QString(QChar(0xFFFF));
    QVERIFY(QCoreApplication::installTranslator(m_translator.get()));
    const QFontMetrics fm(fixedFont());
    QVERIFY(!fm.inFont(QChar(0xFFFF)));
    const QString text = alphabet();
    // Width for four letters on each side of three dots, which the fallback result fills exactly.
    const int width = fm.boundingRect(text.left(4) + QStringLiteral("...") + text.right(4)).width();

    QTest::ignoreMessage(QtWarningMsg, "character in ellipsis text not in font");
    QCOMPARE(Utils::elidedText(fm, text, Qt::ElideMiddle, width), QStringLiteral("abcd...wxyz"));
}

void TestUtils::htmlSnippets_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");
    const QColor red(255, 0, 0);
    QTest::addRow("font with colour") << Utils::htmlFont(QStringLiteral("Hi"), red)
                                      << QStringLiteral("<font color=\"#ff0000\">Hi</font>");
    // An invalid QColor drops the colour attribute altogether.
    QTest::addRow("font without colour") << Utils::htmlFont(QStringLiteral("Hi"), QColor())
                                         << QStringLiteral("<font>Hi</font>");
    QTest::addRow("font escapes markup") << Utils::htmlFont(QStringLiteral("<b>Tom & Jerry</b>"), QColor())
                                         << QStringLiteral("<font>&lt;b&gt;Tom &amp; Jerry&lt;/b&gt;</font>");
    QTest::addRow("link with colour") << Utils::htmlLink(QStringLiteral("user://Ann"), QStringLiteral("Ann"), red)
                                      << QStringLiteral("<a href=\"user://Ann\" style=\"color: #ff0000\">Ann</a>");
    QTest::addRow("link without colour") << Utils::htmlLink(QStringLiteral("user://Ann"), QStringLiteral("Ann"),
        QColor()) << QStringLiteral("<a href=\"user://Ann\">Ann</a>");
    // A quote in the url becomes &quot; so it cannot end the href attribute, and markup in the
    // link text is escaped.
    QTest::addRow("link escapes quote in url")
        << Utils::htmlLink(QStringLiteral("http://x/\" onclick=\"evil()"), QStringLiteral("<i>x</i>"), QColor())
        << QStringLiteral("<a href=\"http://x/&quot; onclick=&quot;evil()\">&lt;i&gt;x&lt;/i&gt;</a>");
    QTest::addRow("link escapes ampersand") << Utils::htmlLink(QStringLiteral("http://x/?a=1&b=2"),
        QStringLiteral("go"), QColor()) << QStringLiteral("<a href=\"http://x/?a=1&amp;b=2\">go</a>");
    QTest::addRow("styled link") << Utils::htmlLinkStyled(
        QStringLiteral("client://lobby"), QStringLiteral("Lobby"), QStringLiteral("text-decoration: none"))
                                 << QStringLiteral(
                                        "<a href=\"client://lobby\" style=\"text-decoration: none\">Lobby</a>");
    // An empty style drops the style attribute.
    QTest::addRow("styled link, empty style") << Utils::htmlLinkStyled(QStringLiteral("client://lobby"),
        QStringLiteral("Lobby"), QString()) << QStringLiteral("<a href=\"client://lobby\">Lobby</a>");
    QTest::addRow("styled link escapes style")
        << Utils::htmlLinkStyled(QStringLiteral("u"), QStringLiteral("t"), QStringLiteral("color: red\" x=\"1"))
        << QStringLiteral("<a href=\"u\" style=\"color: red&quot; x=&quot;1\">t</a>");
}

void TestUtils::htmlSnippets()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);
    QCOMPARE(html, expected);
}

void TestUtils::htmlLinkRoundTrip_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("text");
    QTest::addRow("plain") << QStringLiteral("user://Ann") << QStringLiteral("Ann");
    QTest::addRow("markup in text") << QStringLiteral("user://Bob") << QStringLiteral("<b>Bob</b> & co");
    QTest::addRow("quote in url") << QStringLiteral("http://x/\" onclick=\"evil()") << QStringLiteral("x");
    QTest::addRow("query") << QStringLiteral("http://x/?a=1&b=<2>") << QStringLiteral("q");
}

void TestUtils::htmlLinkRoundTrip()
{
    // Read back by the rich-text engine, the link must carry exactly the given url and text.
    QFETCH(QString, url);
    QFETCH(QString, text);
    QTextDocument document;
    // A valid colour, so the style attribute is parsed as well.
    document.setHtml(Utils::htmlLink(url, text, QColor(0, 0, 255)));
    QCOMPARE(document.toPlainText(), text);
    const QTextBlock block = document.firstBlock();
    // The block must hold a fragment before its format is read.
    QVERIFY(block.begin() != block.end());
    const QTextCharFormat format = block.begin().fragment().charFormat();
    QVERIFY(format.isAnchor());
    // The escaping must be undone exactly, quote, ampersand and angle brackets included.
    QCOMPARE(format.anchorHref(), url);
}

void TestUtils::variantToString_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    QTest::addRow("int") << QVariant(42) << QStringLiteral("42");
    QTest::addRow("negative int") << QVariant(-7) << QStringLiteral("-7");
    QTest::addRow("string") << QVariant(QStringLiteral("en_US")) << QStringLiteral("en_US");
    QTest::addRow("bool") << QVariant(true) << QStringLiteral("true");
    // The texts follow the QSettings way of writing values, as the @Size form shows.
    QTest::addRow("size") << QVariant(QSize(800, 600)) << QStringLiteral("@Size(800 600)");
    // An invalid size keeps its -1 components.
    QTest::addRow("invalid size") << QVariant(QSize()) << QStringLiteral("@Size(-1 -1)");
}

void TestUtils::variantToString()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QCOMPARE(Utils::variantToString(value), expected);
}

void TestUtils::variantToStringUnknownTypes_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    // Types with no text form give their type name and an invalid variant "<invalid>", each after
    // a warning.
    QTest::addRow("point") << QVariant(QPoint(3, 4)) << QStringLiteral("QPoint");
    QTest::addRow("rect") << QVariant(QRect(0, 0, 5, 5)) << QStringLiteral("QRect");
    QTest::addRow("invalid") << QVariant() << QStringLiteral("<invalid>");
}

void TestUtils::variantToStringUnknownTypes()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    // Every row must log a warning matching this pattern; the try block turns a thrown exception
    // into a test failure rather than an abort.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no text form.*")));
    QString text;
    try {
        text = Utils::variantToString(value);
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    QCOMPARE(text, expected);
}

void TestUtils::invertCheckState_data()
{
    QTest::addColumn<Qt::CheckState>("state");
    QTest::addColumn<Qt::CheckState>("expected");
    QTest::addRow("checked") << Qt::Checked << Qt::Unchecked;
    QTest::addRow("unchecked") << Qt::Unchecked << Qt::Checked;
    // Partially checked has no opposite and comes back unchanged.
    QTest::addRow("partial") << Qt::PartiallyChecked << Qt::PartiallyChecked;
}

void TestUtils::invertCheckState()
{
    QFETCH(Qt::CheckState, state);
    QFETCH(Qt::CheckState, expected);
    QCOMPARE(Utils::invertCheckState(state), expected);
}

void TestUtils::settingsCheckState_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("defaultValue");
    QTest::addColumn<Qt::CheckState>("expected");
    QTest::addRow("stored true") << QVariant(true) << false << Qt::Checked;
    QTest::addRow("stored false") << QVariant(false) << true << Qt::Unchecked;
    // A stored "true" string counts as checked and a stored 0 as unchecked; only a missing key
    // falls back to the default.
    QTest::addRow("stored text true") << QVariant(QStringLiteral("true")) << false << Qt::Checked;
    QTest::addRow("stored zero") << QVariant(0) << true << Qt::Unchecked;
    QTest::addRow("missing, default on") << QVariant() << true << Qt::Checked;
    QTest::addRow("missing, default off") << QVariant() << false << Qt::Unchecked;
}

void TestUtils::settingsCheckState()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, defaultValue);
    QFETCH(Qt::CheckState, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("client.ini"));
    {
        QSettings writer(path, QSettings::IniFormat);
        // Another key is always written, so the file exists even in the rows where the tested key
        // is absent.
        writer.setValue(QStringLiteral("other/key"), true);
        if (stored.isValid())
            writer.setValue(QStringLiteral("sound/enabled"), stored);
    }
    // The writer was destroyed at the end of the block above, which writes the file before this
    // reader opens it.
    QSettings settings(path, QSettings::IniFormat);
    QCOMPARE(Utils::settingsCheckState(settings, "sound/enabled", defaultValue), expected);
}

void TestUtils::readFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("style.css"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A CRLF line end and a two-byte UTF-8 sequence.
        file.write("QLabel { color: red; }\r\n/* \xc3\xa4 */\n");
    }
    // Text mode folds line ends; the content is decoded as UTF-8.
    QCOMPARE(Utils::readFile(path), QStringLiteral("QLabel { color: red; }\n/* \u00e4 */\n"));
    // A missing file gives a null string.
    QCOMPARE(Utils::readFile(dir.filePath(QStringLiteral("missing.css"))), QString());
}

void TestUtils::isFriendSubscription_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("expected");
    QTest::addRow("none") << 0 << false;
    // The rows show that bit 0 or bit 2 makes a friend subscription whatever else is set: 6 has
    // bit 2, while 10 has neither.
    QTest::addRow("bit 0") << 1 << true;
    QTest::addRow("bit 1 only") << 2 << false;
    QTest::addRow("bit 2") << 4 << true;
    QTest::addRow("bits 1 and 3") << 10 << false;
    QTest::addRow("bits 0 and 2") << 5 << true;
    QTest::addRow("bits 1 and 2") << 6 << true;
}

void TestUtils::isFriendSubscription()
{
    QFETCH(int, flags);
    QFETCH(bool, expected);
    QCOMPARE(Utils::isFriendSubscription(flags), expected);
}

void TestUtils::isOnlineFriend_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("availability");
    QTest::addColumn<bool>("expected");
    // availability -1 stands for an item without any presence.
    QTest::addRow("online friend") << 1 << 2 << true;
    // Availability values 2 to 6 count as online and 0, 1 or no presence do not; the subscription
    // must pass the same bit test as above.
    QTest::addRow("away friend") << 4 << 3 << true;
    QTest::addRow("chatty friend") << 5 << 4 << true;
    QTest::addRow("busy friend") << 1 << 5 << true;
    QTest::addRow("extended away friend") << 1 << 6 << true;
    QTest::addRow("offline friend") << 1 << 1 << false;
    QTest::addRow("error presence") << 1 << 0 << false;
    QTest::addRow("friend without presence") << 1 << -1 << false;
    QTest::addRow("online non-friend") << 2 << 2 << false;
    QTest::addRow("no subscription") << 0 << 4 << false;
}

void TestUtils::isOnlineFriend()
{
    QFETCH(int, flags);
    QFETCH(int, availability);
    QFETCH(bool, expected);
    FakeRosterItem item;
    item.flags = flags;
    // Negative availability leaves presence empty, so bestPresence returns null.
    if (availability >= 0)
        item.presence = FakePresence { availability };
    QCOMPARE(Utils::isOnlineFriend(&item), expected);
    // A null item pointer gives false; the cast picks the FakeRosterItem form of the call.
    QCOMPARE(Utils::isOnlineFriend(static_cast<const FakeRosterItem*>(nullptr)), false);
}

void TestUtils::mainWindow()
{
    // With no QMainWindow alive the helper returns null, and a plain QWidget does not count.
    QCOMPARE(Utils::mainWindow(), nullptr);
    QWidget plain;
    QCOMPARE(Utils::mainWindow(), nullptr);
    QMainWindow window;
    // Once a QMainWindow exists it is the one returned.
    QCOMPARE(Utils::mainWindow(), &window);
}

MJ_TEST_MAIN(TestUtils)

#include "tst_utils.moc"
