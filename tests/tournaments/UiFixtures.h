#pragma once

// Small fixtures of the tournament window tests: tournament records, a recording dialog
// opener, an information page without the web engine, and a fixed server clock.

#include "base/Clock.h"
#include "domain/TournamentInfo.h"
#include "tournaments/InfoPage.h"
#include "tournaments/TournamentDialogOpener.h"

#include <QDateTime>
#include <QList>
#include <QUrl>

namespace mjtest {

// The server's clock in these tests: 2030-01-01 12:00 UTC.
inline QDateTime fixedNow()
{
    return QDateTime(QDate(2030, 1, 1), QTime(12, 0), Qt::UTC);
}

// Installs a server clock for the life of the object.
class FixedServerNow {
public:
    explicit FixedServerNow(QDateTime now = fixedNow())
        : m_now(std::move(now))
    {
        mj::setServerNowSource([this] { return m_now; });
    }
    ~FixedServerNow() { mj::setServerNowSource({}); }
    FixedServerNow(const FixedServerNow&) = delete;
    FixedServerNow& operator=(const FixedServerNow&) = delete;
    void set(const QDateTime& now) { m_now = now; }

private:
    QDateTime m_now;
};

// An open Classic tournament starting an hour after fixedNow(), registration closing
// closesInMinutes after it.
inline TournamentInfo tournament(
    qint32 id, const QString& name, TournamentInfo::status_t status = TournamentInfo::Open, int closesInMinutes = 30)
{
    TournamentInfo t;
    t.id = id;
    t.persistentId = 1000 + id;
    t.status = status;
    t.name = name;
    t.registered = 3;
    t.capacity = 16;
    t.minPlayers = 4;
    t.maxPlayers = 16;
    t.start = fixedNow().addSecs(3600);
    t.closeRegister = fixedNow().addSecs(60 * closesInMinutes);
    t.numberOfRounds = 2;
    t.currentRound = 0;
    t.roundsStart = { t.start, t.start.addSecs(2400) };
    t.roundsLength = { 1800, 1800 };
    t.ruleset = 0;
    t.minDoubles = 0;
    t.maxDoubles = 0;
    t.cost.bet = 500;
    t.cost.fee = 50;
    return t;
}

class RecordingOpener : public TournamentDialogOpener {
public:
    void createJoinTournamentDialog(qint32 tournamentId) override { joins << tournamentId; }
    void createTournamentDetailDialog(qint32 tournamentId) override { details << tournamentId; }

    QList<qint32> joins;
    QList<qint32> details;
};

// Records what the window asks of its page; the test finishes loads and clicks links.
class FakeInfoPage : public InfoPage {
public:
    using InfoPage::InfoPage;

    void load(const QUrl& url) override { loads << url; }
    void stop() override { ++stops; }
    void clear() override { ++clears; }
    void setTransparent() override
    {
        InfoPage::setTransparent();
        ++transparent;
    }

    void finish(bool ok) { emit loadFinished(ok); }
    void click(const QUrl& url) { emit linkClicked(url); }

    QList<QUrl> loads;
    int stops = 0;
    int clears = 0;
    int transparent = 0;
};

inline InfoPageFactory fakePages()
{
    return [](QWidget* parent) -> InfoPage* { return new FakeInfoPage(parent); };
}

}
